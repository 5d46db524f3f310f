#pragma once

#include "QKKit/Base/QKTableViewCell.h"

// The program's table cell base: the layer between the kit's cell and the program's cells.
class QRVTableViewCell : public QKTableViewCell {
    Q_OBJECT
public:
    explicit QRVTableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                              QWidget* parent = nullptr);
    ~QRVTableViewCell() override;
};
