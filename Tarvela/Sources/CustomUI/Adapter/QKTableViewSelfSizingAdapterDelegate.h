#pragma once

#include "CustomUI/Adapter/QKTableViewAdapterDelegate.h"

#include <QtGlobal>

// A screen whose rows size themselves tells the adapter the height to assume until a row is measured.
class QKTableViewSelfSizingAdapterDelegate : public QKTableViewAdapterDelegate {
public:
    virtual qreal qk_estimatedRowHeight(platform::ui::TableView* tableView) = 0;
};
