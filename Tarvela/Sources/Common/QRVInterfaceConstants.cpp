/*
 * Builds each shared interface value on the first call and keeps it in a function-local static, so
 * every later call returns that same value.
 */
#include "Common/QRVInterfaceConstants.h"

#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

const QFont& QRVInterfaceConstants::questionTitleFont() {
    static const QFont font = QKFontExtensions::font_SystemMedium(17);
    return font;
}

const QFont& QRVInterfaceConstants::optionTextFont() {
    static const QFont font = QKFontExtensions::font_SystemRegular(16);
    return font;
}

qreal QRVInterfaceConstants::hairlineWidth() {
    // The scale is read only once; a scale of 3 gives a third of a point.
    static const qreal width = 1.0 / QKDeviceExtensions::screenScale();
    return width;
}
