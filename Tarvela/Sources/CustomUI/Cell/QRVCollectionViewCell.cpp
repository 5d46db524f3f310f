/*
 * Passes the reuse identifier and parent to the kit's cell and adds nothing else.
 */
#include "CustomUI/Cell/QRVCollectionViewCell.h"

QRVCollectionViewCell::QRVCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QKCollectionViewCell(reuseIdentifier, parent) {}

QRVCollectionViewCell::~QRVCollectionViewCell() = default;
