#pragma once

#include "Platform/UI/Color.h"

// The program's palette. Every entry is a system colour, so each follows the light or dark look by itself.
// The constructors are the platform colour's.
class QRVColor : public platform::ui::Color {
public:
    using platform::ui::Color::Color;
    QRVColor(const platform::ui::Color& color) : platform::ui::Color(color) {} // NOLINT: widening is lossless

    // The application's tint.
    static const QRVColor& appBlue();
    static const QRVColor& appBlueTranslucent();
    static const QRVColor& appGreen();
    static const QRVColor& appRed();
    static const QRVColor& appYellow();
    static const QRVColor& appLabel();
    static const QRVColor& clear();
};
