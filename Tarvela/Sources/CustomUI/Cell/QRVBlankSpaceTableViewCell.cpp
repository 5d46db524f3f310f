/*
 * Sets up a spacer row that cannot be selected and has a clear background, and sizes it from its
 * model value.
 */
#include "CustomUI/Cell/QRVBlankSpaceTableViewCell.h"

#include "Platform/UI/Color.h"

QRVBlankSpaceTableViewCell::QRVBlankSpaceTableViewCell(Style style, const QString& reuseIdentifier,
                                                       QWidget* parent)
    : QRVTableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    platform::ui::setBackgroundColor(this, platform::ui::Color::system(platform::ui::SystemColor::Clear));
}

QRVBlankSpaceTableViewCell::~QRVBlankSpaceTableViewCell() = default;

// Only double and float models count. A model of int 20 fails both casts and gives 0; a model of
// double 20.0 gives 20.
qreal QRVBlankSpaceTableViewCell::cellHeight(const std::any& modelData) {
    if (const auto* height = std::any_cast<double>(&modelData))
        return *height;
    if (const auto* height = std::any_cast<float>(&modelData))
        return *height;
    return 0;
}
