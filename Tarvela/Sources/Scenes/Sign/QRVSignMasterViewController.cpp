/*
 * Extends the swipe-tab screen with an optional question picture above the tabs and an ad banner
 * below them. loadView adds both widgets to the base column. setUpUIOnViewDidLoad fills the
 * picture from referenceQuestion and embeds the tab bar with the group titles. swipeTabBarPage
 * builds the pages on demand by index, each a child list for one group. The banner is requested
 * each time the screen is about to appear.
 */
#include "Scenes/Sign/QRVSignMasterViewController.h"

#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVAdBannerSlot.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVSignType.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationItem.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/Sign/QRVSignChildViewController.h"
#include "Scenes/Sign/QRVSignImageView.h"

#include <QVBoxLayout>

using platform::ui::SwipeTabBar;

QRVSignMasterViewController::QRVSignMasterViewController() = default;

QRVSignMasterViewController::~QRVSignMasterViewController() = default;

std::unique_ptr<QWidget> QRVSignMasterViewController::loadView() {
    std::unique_ptr<QWidget> view = QRVSwipeTabMasterViewController::loadView();
    imgQuestionImage = new QRVSignImageView(view.get());
    imgQuestionImage->setObjectName(QStringLiteral("imgQuestionImage"));
    // The height starts at zero, so the picture takes no room until setUpUIOnViewDidLoad knows
    // whether there is one.
    constraintQuestionImageHeight = QKLayoutConstraint::height(imgQuestionImage, 0);
    // Index 0 puts the picture above everything the base class placed in its column; the banner
    // added after the base content sits below the tabs.
    column()->insertWidget(0, imgQuestionImage);

    const QRVAdBannerSlot bannerSlot = QRVAdBannerSlot::make(view.get());
    adBannerContainerView = bannerSlot.containerView;
    adBannerView = bannerSlot.bannerView;
    column()->addWidget(adBannerContainerView);
    return view;
}

void QRVSignMasterViewController::setUpUIOnViewDidLoad() {
    navigationItem()->setTitle(QStringLiteral("Biển báo giao thông"));

    QPixmap questionImage;
    if (referenceQuestion) {
        if (const std::optional<QByteArray> data = referenceQuestion->imageData())
            questionImage = platform::ui::Image::fromData(*data);
    }
    // No question, no picture data, or data that is no picture: the tabs start right under the bar.
    imgQuestionImage->setImage(questionImage);
    imgQuestionImage->setHidden(questionImage.isNull());
    // Visibility and reserved height follow the same null check, so an empty picture leaves no gap
    // of kQuestionImageHeight.
    constraintQuestionImageHeight->setConstant(questionImage.isNull() ? 0 : kQuestionImageHeight);

    // Starts from the base style and overrides only the bar height, tab padding, colours, fonts
    // and indicator thickness. The selected and unselected fonts are the same, so only the colour
    // marks the current tab.
    SwipeTabBar::Style style = swipeTabBarStyle();
    style.barHeight = 44;
    style.extraTabWidth = 10;
    style.titleColor = QKColorExtensions::qk_labelSecondary();
    style.selectedTitleColor = QKColorExtensions::qk_label();
    style.titleFont = QKFontExtensions::font_SystemMedium(15);
    style.selectedTitleFont = QKFontExtensions::font_SystemMedium(15);
    style.indicatorHeight = 1;
    embedSwipeTabBar(tabTitles(), style);
}

void QRVSignMasterViewController::setUpUIOnViewWillAppear() {
    // Nothing is loaded when loadView did not produce the banner slot.
    if (!adBannerView || !adBannerContainerView)
        return;
    QKAdManager::shared().loadBannerAd(QKAdAccount::generalBannerAdUnitID, adBannerView,
                                       adBannerContainerView, this, kBannerPadding);
}

QStringList QRVSignMasterViewController::tabTitles() {
    QStringList titles;
    for (const QRVSignType& type : QRVSignType::allCases())
        titles.append(type.title().toUpper());
    return titles;
}

void QRVSignMasterViewController::btnBackTouchUpInside() {
    closeScene();
}

std::unique_ptr<platform::ui::ViewController> QRVSignMasterViewController::swipeTabBarPage(SwipeTabBar*,
                                                                                           int index) {
    const std::vector<QRVSignType>& types = QRVSignType::allCases();
    if (index < 0 || std::size_t(index) >= types.size())
        return nullptr;
    std::unique_ptr<QRVSignChildViewController> page =
        QKViewController::qk_instantiateFrom<QRVSignChildViewController>(QRVStoryboard(QRVStoryboard::sign));
    // If the storyboard cannot build the page, the null result is returned as is.
    if (page)
        page->signType = types[std::size_t(index)];
    return page;
}
