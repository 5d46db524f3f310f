#pragma once

#include <QFont>
#include <QtGlobal>

// Interface values shared by the question screens and the hairline view, each made once on first use.
class QRVInterfaceConstants {
public:
    // The question text: system font, medium, 17 points.
    static const QFont& questionTitleFont();
    // Option and answer texts: system font, regular, 16 points.
    static const QFont& optionTextFont();
    // One device pixel, in points.
    static qreal hairlineWidth();
};
