/*
 * Hosts the three-step study guide in an embedded page view controller, with a dot indicator under
 * it. This screen is the pager's data source and delegate. newPage builds pages from the
 * storyboard on demand, and each page's neighbours come from its step. When a swipe ends, the
 * shown page's step becomes curStep and lights the matching dot. Picture names, titles and advice
 * are static per step, so each child page reads them itself.
 */
#include "Scenes/StudyGuide/QRV3BuocOnThiMasterViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVStoryboard.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PageControl.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKViewControllerExtensions.h"
#include "Scenes/Setting/QRVBackBarButton.h"
#include "Scenes/StudyGuide/QRV3BuocOnThiChildViewController.h"

#include <QVBoxLayout>

using platform::ui::PageViewController;
using platform::ui::ViewController;

std::optional<QRV3BuocOnThiMasterViewController::Step> QRV3BuocOnThiMasterViewController::step(int rawValue) {
    if (rawValue < int(Step::step1) || rawValue > int(Step::step3))
        return std::nullopt;
    return static_cast<Step>(rawValue);
}

QString QRV3BuocOnThiMasterViewController::imageName(Step step) {
    // The suffix is one more than the step's raw value, the same numbering the indicator's page
    // count uses.
    return QStringLiteral("img_on_thi_3_buoc_step_%1").arg(int(step) + 1);
}

QString QRV3BuocOnThiMasterViewController::title(Step step) {
    switch (step) {
    case Step::step1:
        return QStringLiteral("Bước 1: Ôn tập các câu hỏi");
    case Step::step2:
        return QStringLiteral("Bước 2: Tra cứu biển báo");
    case Step::step3:
        return QStringLiteral("Bước 3: Làm bài thi thử");
    }
    // Reached only for a value outside the three named steps; gives an empty title.
    return {};
}

QString QRV3BuocOnThiMasterViewController::advice(Step step) {
    switch (step) {
    case Step::step1:
        return QStringLiteral(
            "Nên học tập trung theo từng chủ đề sẽ giúp việc ghi nhớ hiệu quả hơn. Có thể tham "
            "khảo mục \"MẸO\" để ôn thi nhanh hơn, tuy nhiên không nên lạm dụng. Cách đạt điểm "
            "cao tốt nhất vẫn là hiểu nội dung câu hỏi và nắm rõ các quy tắc.");
    case Step::step2:
        return QStringLiteral(
            "Hơn 50% các câu hỏi đều có liên quan đến biển báo, nên cần ôn tập thật kỹ phần này "
            "để có kết quả tốt nhất.");
    case Step::step3:
        return QStringLiteral(
            "Cố gắng hoàn thành tất cả các đề có sẵn, nếu cần có thể làm thêm phần bài thi với "
            "câu hỏi ngẫu nhiên.\nCHÚC CÁC BẠN TỰ TIN VÀ THI TỐT!");
    }
    return {};
}

QRV3BuocOnThiMasterViewController::QRV3BuocOnThiMasterViewController() = default;

QRV3BuocOnThiMasterViewController::~QRV3BuocOnThiMasterViewController() {
    // The pager outlives this part of the screen while the base class tears down; it must not ask it
    // anything.
    if (m_pageViewController) {
        m_pageViewController->setDataSource(nullptr);
        m_pageViewController->setDelegate(nullptr);
    }
}

std::unique_ptr<QWidget> QRV3BuocOnThiMasterViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(8);
    auto* pages = new QWidget(view.get());
    pages->setObjectName(QStringLiteral("viewPageContainer"));
    // The page container takes the stretch (factor 1), so the indicator keeps its own height at
    // the bottom.
    column->addWidget(pages, 1);

    pageControlIndicator = new platform::ui::PageControl(view.get());
    // The page count is step3's raw value plus one, matching the indices set from int(curStep).
    pageControlIndicator->setNumberOfPages(int(Step::step3) + 1);
    pageControlIndicator->setPageIndicatorTintColor(QKColorExtensions::qk_labelQuaternary());
    pageControlIndicator->setCurrentPageIndicatorTintColor(QRVColor::appBlue());
    // The indicator only follows the pages; a tap on it would move the dot without moving the page.
    pageControlIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(pageControlIndicator, 0, Qt::AlignHCenter);

    // The embedded pager: this screen is its data source and delegate.
    auto pager = std::make_unique<PageViewController>();
    pager->setDataSource(this);
    pager->setDelegate(this);
    // The pager's ownership moves into the embed call; the raw pointer kept here is cast back,
    // since only a PageViewController was passed in.
    m_pageViewController =
        static_cast<PageViewController*>(embedChildViewController(std::move(pager), pages));
    return view;
}

void QRV3BuocOnThiMasterViewController::setUpUIOnViewDidLoad() {
    auto* back = new QRVBackBarButton;
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRV3BuocOnThiMasterViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
}

void QRV3BuocOnThiMasterViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    // Needs m_pageViewController, so it runs only after loadView has embedded the pager.
    QKViewControllerExtensions::qk_configurePopBackGesturePriorityWith(this, m_pageViewController);
    // curStep, the indicator and the first page all start at step 1, so the three agree before any
    // swipe.
    curStep = Step::step1;
    pageControlIndicator->setCurrentPage(0);
    m_pageViewController->setViewControllers(newPage(Step::step1),
                                             PageViewController::NavigationDirection::Forward, false);
}

void QRV3BuocOnThiMasterViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRV3BuocOnThiMasterViewController::btnBackTouchUpInside() {
    closeScene();
}

// Each call builds a fresh page, and neighbours are never cached, so a step shown before comes
// back as a new instance.
std::unique_ptr<ViewController> QRV3BuocOnThiMasterViewController::newPage(Step step) const {
    std::unique_ptr<QRV3BuocOnThiChildViewController> page =
        QKViewController::qk_instantiateFrom<QRV3BuocOnThiChildViewController>(
            QRVStoryboard(QRVStoryboard::about));
    // If the storyboard cannot build the page, the null result is returned as is.
    if (page)
        page->step = step;
    return page;
}

std::unique_ptr<ViewController>
QRV3BuocOnThiMasterViewController::viewControllerBefore(PageViewController*, ViewController* page) {
    const auto* shown = qobject_cast<QRV3BuocOnThiChildViewController*>(page);
    // Pages of any other type get no neighbour.
    if (!shown)
        return nullptr;
    switch (shown->step) {
    case Step::step1:
        // step1 is the first page, so there is nothing before it.
        return nullptr;
    case Step::step2:
        return newPage(Step::step1);
    case Step::step3:
        return newPage(Step::step2);
    }
    // Reached only for a step outside the three named ones.
    return nullptr;
}

std::unique_ptr<ViewController> QRV3BuocOnThiMasterViewController::viewControllerAfter(PageViewController*,
                                                                                       ViewController* page) {
    const auto* shown = qobject_cast<QRV3BuocOnThiChildViewController*>(page);
    if (!shown)
        return nullptr;
    switch (shown->step) {
    case Step::step1:
        return newPage(Step::step2);
    case Step::step2:
        return newPage(Step::step3);
    case Step::step3:
        // step3 is the last page, with no wrap-around to step1.
        return nullptr;
    }
    return nullptr;
}

void QRV3BuocOnThiMasterViewController::didFinishAnimating(PageViewController* pager, bool,
                                                           const QList<ViewController*>&, bool) {
    // Reads the page actually on screen rather than the callback's arguments. After a swipe that
    // did not complete, curStep stays on the page that remained.
    const QList<ViewController*> shown = pager->viewControllers();
    const auto* page =
        shown.isEmpty() ? nullptr : qobject_cast<QRV3BuocOnThiChildViewController*>(shown.first());
    if (!page)
        return;
    curStep = page->step;
    // The dot index is the step's raw value, as in viewDidLoad, where step1 sets page 0.
    pageControlIndicator->setCurrentPage(int(curStep));
}
