/*
 * Constructs and destroys the base collection cell, adding nothing to the platform cell.
 */
#include "QKKit/Base/QKCollectionViewCell.h"

QKCollectionViewCell::QKCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::ui::CollectionViewCell(reuseIdentifier, parent) {}

QKCollectionViewCell::~QKCollectionViewCell() = default;
