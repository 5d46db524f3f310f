#include "Scenes/Splash/QRVLaunchScreenViewController.h"

#include "Common/QRVColor.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QVBoxLayout>

// Builds the launch artwork: a view in the system background colour holding the app's name and the
// tagline in a column. The stretch above them takes all free height, so they sit low, with 64 of
// margin below. The method is static so the splash can build the same artwork and get the name
// label through the out-parameter to lay its card out around it.
std::unique_ptr<QWidget> QRVLaunchScreenViewController::makeArtwork(QWidget** appName) {
    auto view = std::make_unique<QWidget>();
    view->setObjectName(QStringLiteral("splashView"));
    platform::ui::setBackgroundColor(
        view.get(), platform::ui::Color::system(platform::ui::SystemColor::SystemBackground));

    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(24, 0, 24, 64);
    layout->addStretch();
    auto* name = new platform::ui::Label(QStringLiteral("Tarvela"), view.get());
    name->setObjectName(QStringLiteral("lblAppName"));
    name->setFont(QKFontExtensions::font_SystemBold(34));
    name->setAlignment(Qt::AlignHCenter);
    platform::ui::setTextColor(name, QRVColor::appBlue());
    layout->addWidget(name);
    auto* tagline = new platform::ui::Label(QStringLiteral("Ôn thi GPLX"), view.get());
    tagline->setObjectName(QStringLiteral("lblTagline"));
    tagline->setFont(QKFontExtensions::font_SystemMedium(17));
    tagline->setAlignment(Qt::AlignHCenter);
    platform::ui::setTextColor(tagline,
                               platform::ui::Color::system(platform::ui::SystemColor::SecondaryLabel));
    layout->addWidget(tagline);
    // A null out-pointer, the default argument, is allowed and simply skipped.
    if (appName)
        *appName = name;
    return view;
}

std::unique_ptr<QWidget> QRVLaunchScreenViewController::loadView() {
    return makeArtwork();
}
