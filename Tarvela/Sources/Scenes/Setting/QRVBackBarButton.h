#pragma once

#include "Platform/UI/Button.h"

// The back chevron the settings screens put in their navigation item, drawn like the bar's own back button,
// so that going back runs the screen's close rule rather than a plain pop.
class QRVBackBarButton : public platform::ui::Button {
    Q_OBJECT
public:
    explicit QRVBackBarButton(QWidget* parent = nullptr);
};
