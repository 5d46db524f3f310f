/*
 * Passes the style, reuse identifier and parent to the kit's cell unchanged.
 */
#include "CustomUI/Cell/QRVTableViewCell.h"

QRVTableViewCell::QRVTableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : QKTableViewCell(style, reuseIdentifier, parent) {}

QRVTableViewCell::~QRVTableViewCell() = default;
