#include "Scenes/Sign/QRVSignMasterViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVAdBannerSlot.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVSignType.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Extensions/QKViewControllerExtensions.h"
#include "Scenes/Sign/QRVSignChildViewController.h"
#include "Scenes/Sign/QRVSignImageView.h"

#include <QVBoxLayout>

using platform::ui::SwipeTabBar;

QRVSignMasterViewController::QRVSignMasterViewController() = default;

QRVSignMasterViewController::~QRVSignMasterViewController() = default;

std::unique_ptr<QWidget> QRVSignMasterViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    imgQuestionImage = new QRVSignImageView(view.get());
    imgQuestionImage->setObjectName(QStringLiteral("imgQuestionImage"));
    constraintQuestionImageHeight = QKLayoutConstraint::height(imgQuestionImage, 0);
    column->addWidget(imgQuestionImage);

    viewSwipeTabBarContainer = new QWidget(view.get());
    viewSwipeTabBarContainer->setObjectName(QStringLiteral("viewSwipeTabBarContainer"));
    column->addWidget(viewSwipeTabBarContainer, 1);

    const QRVAdBannerSlot bannerSlot = QRVAdBannerSlot::make(view.get());
    adBannerContainerView = bannerSlot.containerView;
    adBannerView = bannerSlot.bannerView;
    column->addWidget(adBannerContainerView);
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
    constraintQuestionImageHeight->setConstant(questionImage.isNull() ? 0 : kQuestionImageHeight);

    auto tabBar = std::make_unique<SwipeTabBar>(tabTitles(), static_cast<SwipeTabBar::Delegate*>(this));
    SwipeTabBar::Style style;
    style.stripBackground = QKColorExtensions::qk_background();
    style.barHeight = 44;
    style.extraTabWidth = 10;
    style.titleColor = QKColorExtensions::qk_labelSecondary();
    style.selectedTitleColor = QKColorExtensions::qk_label();
    style.titleFont = QKFontExtensions::font_SystemMedium(15);
    style.selectedTitleFont = QKFontExtensions::font_SystemMedium(15);
    style.indicatorHeight = 1;
    style.indicatorColor = QRVColor::appBlue();
    tabBar->setStyle(style);
    m_swipeTabBar =
        static_cast<SwipeTabBar*>(embedChildViewController(std::move(tabBar), viewSwipeTabBarContainer));
}

void QRVSignMasterViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    if (m_swipeTabBar)
        QKViewControllerExtensions::qk_configurePopBackGesturePriorityWith(
            this, m_swipeTabBar->pageViewController());
}

void QRVSignMasterViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVSignMasterViewController::setUpUIOnViewWillAppear() {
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
    if (page)
        page->signType = types[std::size_t(index)];
    return page;
}
