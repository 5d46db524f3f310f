/*
 * Defines the base table cell's constructor and destructor out of line; both only forward to the
 * platform cell.
 */
#include "QKKit/Base/QKTableViewCell.h"

QKTableViewCell::QKTableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : platform::ui::TableViewCell(style, reuseIdentifier, parent) {}

QKTableViewCell::~QKTableViewCell() = default;
