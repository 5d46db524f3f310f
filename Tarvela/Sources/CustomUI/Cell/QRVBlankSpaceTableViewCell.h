#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

// An empty spacer row, as high as its row asks.
class QRVBlankSpaceTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    explicit QRVBlankSpaceTableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                                        QWidget* parent = nullptr);
    ~QRVBlankSpaceTableViewCell() override;

    // The model when it is a height in points (floating point), else 0.
    static qreal cellHeight(const std::any& modelData);
};
