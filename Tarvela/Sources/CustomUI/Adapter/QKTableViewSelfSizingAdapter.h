#pragma once

#include "CustomUI/Adapter/QKTableViewAdapter.h"

// An adapter whose table sizes every row by its content, assuming the screen's estimate (or 100 points)
// until a row is measured.
class QKTableViewSelfSizingAdapter : public QKTableViewAdapter {
    Q_OBJECT
public:
    using QKTableViewAdapter::QKTableViewAdapter;

    static constexpr qreal kDefaultEstimatedRowHeight = 100;

    void setUp(platform::ui::TableView& tableView, QKTableViewAdapterDelegate* delegate) override;
};
