#pragma once

#include "QKKit/Base/QKCollectionViewCell.h"

// The program's collection cell base: the layer between the kit's cell and the program's cells.
class QRVCollectionViewCell : public QKCollectionViewCell {
    Q_OBJECT
public:
    explicit QRVCollectionViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~QRVCollectionViewCell() override;
};
