/*
 * Builds, in code, a full page explaining the ads. A column holds the title, the banner, the
 * message, a stretch and a pill-shaped close button at the foot, in white on a fixed deep
 * background. The fonts of the two texts are set in setUpUIOnViewDidLoad, after loadView has
 * created the labels. The page asks for a light status bar, and the button dismisses the page with
 * animation.
 */
#include "Scenes/Ads/KVNRewardAdOptInIntroViewController.h"

#include "Common/QRVImageCatalogue.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QLabel>
#include <QVBoxLayout>

using platform::ui::Color;
using platform::ui::Font;

namespace {

// The banner is looked up by this name in QRVImageCatalogue.
const QString kBannerImage = QStringLiteral("img_ads_explanation_banner");
// The page keeps its own deep colour in both looks, so its light status bar always reads.
const Color kBackground(QColor("#15305b"));
// White is used both for the text and for the close button's fill.
const Color kText(QColor("#ffffff"));
// The button's text uses the background colour, so it reads as the page colour on a white pill.
const Color kButtonText(QColor("#15305b"));
constexpr int kButtonHeight = 50;

} // namespace

KVNRewardAdOptInIntroViewController::KVNRewardAdOptInIntroViewController() = default;

KVNRewardAdOptInIntroViewController::~KVNRewardAdOptInIntroViewController() = default;

// The nib's layout: the title, the banner picture and the message, with the close button at the foot.
std::unique_ptr<QWidget> KVNRewardAdOptInIntroViewController::loadView() {
    auto view = std::make_unique<QWidget>();
    view->setObjectName(QStringLiteral("rewardAdOptInIntroView"));
    platform::ui::setBackgroundColor(view.get(), kBackground);
    auto* column = new QVBoxLayout(view.get());
    // The margins are 24 on each side, 72 at the top and 40 at the bottom.
    column->setContentsMargins(24, 72, 24, 40);
    column->setSpacing(20);

    lblTitle = new platform::ui::Label(kTitle, view.get());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setTextColor(kText);
    lblTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblTitle->setNumberOfLines(0);
    column->addWidget(lblTitle);

    imgBanner = new QLabel(view.get());
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    imgBanner->setAlignment(Qt::AlignCenter);
    imgBanner->setPixmap(QRVImageCatalogue::named(kBannerImage));
    column->addWidget(imgBanner);

    lblMessage = new platform::ui::Label(kMessage, view.get());
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setTextColor(kText);
    lblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMessage->setNumberOfLines(0);
    column->addWidget(lblMessage);
    // The stretch pushes the button to the bottom and keeps the texts at the top.
    column->addStretch();

    btnClose = new platform::ui::Button(kCloseTitle, view.get());
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFont(QKFontExtensions::font_SystemSemiBold(17));
    btnClose->setFixedHeight(kButtonHeight);
    // Removing the style's border lets the background colour fill the whole button.
    btnClose->setStyleSheet(QStringLiteral("border: none;"));
    platform::ui::setBackgroundColor(btnClose, kText);
    platform::ui::setTextColor(btnClose, kButtonText);
    // A radius of 25, half the 50-point height, makes the ends fully round.
    QKViewExtensions::makeRoundCorner(btnClose, kButtonHeight / 2.0);
    column->addWidget(btnClose);
    // The button's tap reaches btnCloseTouchUpInside only through this connection.
    connect(btnClose, &platform::ui::Button::touchUpInside, this,
            &KVNRewardAdOptInIntroViewController::btnCloseTouchUpInside);
    return view;
}

void KVNRewardAdOptInIntroViewController::setUpUIOnViewDidLoad() {
    // Requires loadView to have run, since the labels are created there. The message, at 20, is
    // set larger than the title, at 17.
    lblTitle->setFont(QKFontExtensions::qk_systemRounded(17, Font::Weight::Medium));
    lblMessage->setFont(QKFontExtensions::qk_systemRounded(20, Font::Weight::Medium));
}

platform::ui::StatusBarStyle KVNRewardAdOptInIntroViewController::preferredStatusBarStyle() const {
    return platform::ui::StatusBarStyle::LightContent;
}

void KVNRewardAdOptInIntroViewController::btnCloseTouchUpInside() {
    // Closes with animation; shouldHideRewardAds is not read anywhere in this file.
    dismiss(true);
}
