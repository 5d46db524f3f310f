#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

namespace platform::ui {
class ActivityIndicator;
}

// The load-more row of the paged lists: a spinner in the middle, which the list starts when the row is about
// to show.
class QRVIndicatorLoadingTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    explicit QRVIndicatorLoadingTableViewCell(Style style = Style::Default,
                                              const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~QRVIndicatorLoadingTableViewCell() override;

    platform::ui::ActivityIndicator* indicatorLoading() const { return m_indicatorLoading; }

    static qreal cellHeight(const std::any& modelData) { return 60; }

private:
    platform::ui::ActivityIndicator* m_indicatorLoading = nullptr;
};
