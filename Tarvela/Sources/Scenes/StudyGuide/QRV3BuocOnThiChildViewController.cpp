/*
 * One page of the three-step guide. loadView builds a column with a picture 220 high, a bold
 * centred title and a centred advice text that wraps. Each time the page is about to appear, it
 * fills these from the master's static tables for its step. Because the texts are read in
 * setUpUIOnViewWillAppear, step must be set before the page first shows; a later change takes
 * effect on the next appearance.
 */
#include "Scenes/StudyGuide/QRV3BuocOnThiChildViewController.h"

#include "Common/QRVImageCatalogue.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/Sign/QRVSignImageView.h"

#include <QVBoxLayout>

using platform::ui::Label;

QRV3BuocOnThiChildViewController::QRV3BuocOnThiChildViewController() = default;

QRV3BuocOnThiChildViewController::~QRV3BuocOnThiChildViewController() = default;

std::unique_ptr<QWidget> QRV3BuocOnThiChildViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(0);

    imgImage = new QRVSignImageView(view.get());
    imgImage->setObjectName(QStringLiteral("imgImage"));
    // The returned constraint is not kept, so the height stays 220 and the image view fits its
    // picture inside that height.
    QKLayoutConstraint::height(imgImage, 220);
    column->addWidget(imgImage);
    column->addSpacing(28);

    lblTitle = new Label(view.get());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(QKFontExtensions::font_SystemBold(21));
    lblTitle->setTextColor(QKColorExtensions::qk_label());
    lblTitle->setAlignment(Qt::AlignHCenter);
    lblTitle->setNumberOfLines(0);
    column->addWidget(lblTitle);
    column->addSpacing(14);

    lblDesciption = new Label(view.get());
    lblDesciption->setObjectName(QStringLiteral("lblDesciption"));
    lblDesciption->setFont(QKFontExtensions::font_SystemRegular(17));
    lblDesciption->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblDesciption->setAlignment(Qt::AlignHCenter);
    lblDesciption->setNumberOfLines(0);
    column->addWidget(lblDesciption);
    // The stretch keeps short texts right under the picture rather than spread down the page.
    column->addStretch();
    return view;
}

void QRV3BuocOnThiChildViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        // Shows the navigation bar and keeps it on swipe, so the guide's back button stays
        // reachable.
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRV3BuocOnThiChildViewController::setUpUIOnViewWillAppear() {
    using Master = QRV3BuocOnThiMasterViewController;
    imgImage->setImage(QRVImageCatalogue::named(Master::imageName(step)));
    lblTitle->setText(Master::title(step));
    lblDesciption->setText(Master::advice(step));
}
