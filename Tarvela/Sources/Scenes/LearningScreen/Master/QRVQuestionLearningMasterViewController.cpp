/*
 * Runs a question-by-question screen. It fetches the question list once for the chosen mode and
 * builds a QRVQuestionDetailViewController for any index on demand, both for its paging
 * controller's swipes and for its own buttons and the quick picker, while curPageIndex follows the
 * page in front. Pages hold their question only weakly, so questionList here is what keeps every
 * shown question alive. A check from the bottom button and an option tap on a page both end in
 * checkAnswerOfCurrentQuestion, which finishes the current question and reloads its page. In three
 * modes, the current index is stored per question bank and license and restored on the next open,
 * unless a question was pre-picked.
 */
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVAdBannerSlot.h"
#include "CustomUI/View/QRVLineView.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Managers/QRVGAIEventName.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PopupSheet.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKViewControllerExtensions.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionDetailViewController.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerViewController.h"
#include "Scenes/QuestionComment/QRVQuestionCommentViewController.h"
#include "Scenes/Setting/QRVBackBarButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

using platform::ui::PageViewController;
using platform::ui::ViewController;
using Direction = platform::ui::PageViewController::NavigationDirection;
using Mode = QRVQuestionLearningMasterViewController::UsingMode;
using Questions = std::vector<std::shared_ptr<QRVQuestion>>;

namespace {

// viewDidLoad passes this name to prepareForSegue itself, which ignores any other name.
const QString kPageViewControllerSegue = QStringLiteral("pageViewController");
constexpr int kBottomBarHeight = 50;
// The side of a bar icon in points; barIcon draws it at three times this size.
constexpr int kBarIconSide = 22;

// Nothing is logged when cloud services are absent or the event has no name.
void logEvent(const QRVGAIEventName& event) {
    platform::cloud::CloudServices* services = platform::cloud::CloudServices::shared();
    if (!services)
        return;
    if (const std::optional<QString> name = event.eventName())
        services->analytics().logEvent(*name);
}

// The two bar icons, drawn: a list of questions and a speech bubble.
QIcon barIcon(bool isList) {
    // The pixmap is drawn at 66 × 66 pixels, and a device pixel ratio of 3 makes it 22 × 22
    // points; the pen is s / 12 = 5.5 pixels wide.
    constexpr qreal scale = 3;
    const qreal s = kBarIconSide * scale;
    QPixmap pixmap{int(s), int(s)};
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour is fixed to appBlue's light-style value when the icon is drawn.
    const QColor tint = QRVColor::appBlue().resolved(platform::ui::InterfaceStyle::Light);
    p.setPen(QPen(tint, s / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (isList) {
        // The list icon has three rows, at a quarter, half and three quarters of the height, each
        // a dot at 15 % and a line from 35 % to 88 %.
        for (int i = 0; i < 3; ++i) {
            const qreal y = s * (0.25 + 0.25 * i);
            p.drawPoint(QPointF(s * 0.15, y));
            p.drawLine(QPointF(s * 0.35, y), QPointF(s * 0.88, y));
        }
    } else {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(s * 0.1, s * 0.12, s * 0.8, s * 0.58), s * 0.16, s * 0.16);
        QPainterPath tail;
        tail.moveTo(s * 0.3, s * 0.66);
        tail.lineTo(s * 0.26, s * 0.9);
        tail.lineTo(s * 0.5, s * 0.68);
        // The bubble and the tail are united into one path, so one outline is drawn with no seam
        // where they meet.
        p.drawPath(bubble.united(tail));
    }
    p.end();
    pixmap.setDevicePixelRatio(scale);
    return QIcon(pixmap);
}

// The object name depends on the kind of button; each is a fixed 40 × 44 flat button with no
// focus.
platform::ui::Button* barButton(bool isList, const QString& accessibleName) {
    auto* button = new platform::ui::Button;
    button->setObjectName(isList ? QStringLiteral("btnQuestionPicker") : QStringLiteral("btnComment"));
    button->setAccessibleName(accessibleName);
    button->setIcon(barIcon(isList));
    button->setIconSize(QSize(kBarIconSide, kBarIconSide));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("border: none;"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 44);
    return button;
}

// This is a flat bottom-bar button in appBlue, at least 44 points tall.
platform::ui::Button* bottomButton(const QString& objectName, const QString& text, QWidget* parent) {
    auto* button = new platform::ui::Button(text, parent);
    button->setObjectName(objectName);
    button->setFont(platform::ui::Font::system(16, platform::ui::Font::Weight::Medium));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("border: none;"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    platform::ui::setTextColor(button, QRVColor::appBlue());
    return button;
}

} // namespace

QRVQuestionLearningMasterViewController::QRVQuestionLearningMasterViewController() = default;

QRVQuestionLearningMasterViewController::~QRVQuestionLearningMasterViewController() = default;

QString QRVQuestionLearningMasterViewController::titleOf(UsingMode usingMode,
                                                         std::optional<QRVQuestionType> questionType) {
    // learningNormal uses the question type's title when one is set and a fixed title otherwise;
    // each other mode has a fixed title.
    switch (usingMode) {
    case Mode::learningNormal:
        return questionType ? questionType->title() : QStringLiteral("Tất cả câu hỏi");
    case Mode::learningWrongQuestionOnly:
        return QStringLiteral("Câu sai");
    case Mode::learningNotLearnedQuestionOnly:
        return QStringLiteral("Câu chưa học");
    case Mode::learningMostFailedQuestion:
        return QStringLiteral("50 câu hay sai");
    case Mode::learningSpecialQuestion:
        return QStringLiteral("Câu hỏi điểm liệt");
    case Mode::learningBookmarkedQuestion:
        return QStringLiteral("Câu hỏi đã lưu");
    case Mode::examResult:
        return QStringLiteral("Kết quả thi");
    }
    // This is reached only for a value outside the enum.
    return {};
}

// The view is one column: the page area, which takes all spare height, then the 50-point bottom
// bar, then the ad banner slot. In the bottom bar a line sits above three equal-width buttons;
// previous and next page are on either side of the centre button, which checks the answer.
std::unique_ptr<QWidget> QRVQuestionLearningMasterViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_pageContainer = new QWidget(view.get());
    m_pageContainer->setObjectName(QStringLiteral("viewPageContainer"));
    column->addWidget(m_pageContainer, 1);

    auto* bottomBar = new QWidget(view.get());
    bottomBar->setObjectName(QStringLiteral("viewBottomBar"));
    bottomBar->setFixedHeight(kBottomBarHeight);
    platform::ui::setBackgroundColor(bottomBar, QKColorExtensions::qk_background());
    auto* bottomColumn = new QVBoxLayout(bottomBar);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    bottomColumn->setSpacing(0);
    bottomColumn->addWidget(new QRVLineView(bottomBar));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    btnPreviousPage =
        bottomButton(QStringLiteral("btnPreviousPage"), QStringLiteral("‹ Câu trước"), bottomBar);
    btnBottomCenter = bottomButton(QStringLiteral("btnBottomCenter"), QStringLiteral("Kiểm tra"), bottomBar);
    btnNextPage = bottomButton(QStringLiteral("btnNextPage"), QStringLiteral("Câu sau ›"), bottomBar);
    buttons->addWidget(btnPreviousPage, 1);
    buttons->addWidget(btnBottomCenter, 1);
    buttons->addWidget(btnNextPage, 1);
    bottomColumn->addLayout(buttons, 1);
    column->addWidget(bottomBar);

    const QRVAdBannerSlot bannerSlot = QRVAdBannerSlot::make(view.get());
    adBannerContainerView = bannerSlot.containerView;
    adBannerView = bannerSlot.bannerView;
    column->addWidget(adBannerContainerView);

    btnBack = new QRVBackBarButton;
    btnQuestionPicker = barButton(true, QStringLiteral("Danh sách câu hỏi"));
    btnComment = barButton(false, QStringLiteral("Bình luận"));
    // Back goes on the left; the picker and comment buttons go on the right.
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(btnBack));
    navigationItem()->setRightBarButtonItems({platform::ui::BarButtonItem::custom(btnQuestionPicker),
                                              platform::ui::BarButtonItem::custom(btnComment)});

    using Button = platform::ui::Button;
    using Self = QRVQuestionLearningMasterViewController;
    // Each button is connected once, here, to its handler.
    connect(btnBack, &Button::touchUpInside, this, &Self::btnBackTouchUpInside);
    connect(btnBottomCenter, &Button::touchUpInside, this, &Self::btnBottomCenterTouchUpInside);
    connect(btnComment, &Button::touchUpInside, this, &Self::btnQuestionCommentTouchUpInside);
    connect(btnQuestionPicker, &Button::touchUpInside, this, &Self::btnQuestionPickerTouchUpInside);
    connect(btnNextPage, &Button::touchUpInside, this, &Self::btnNextPageTouchUpInside);
    connect(btnPreviousPage, &Button::touchUpInside, this, &Self::btnPreviousPageTouchUpInside);
    return view;
}

void QRVQuestionLearningMasterViewController::viewDidLoad() {
    // The page area embeds its page view controller as the view loads, before the screen's own set-up.
    ViewController* pager = embedChildViewController(std::make_unique<PageViewController>(), m_pageContainer);
    // prepareForSegue runs before the base viewDidLoad, so pageViewController, its delegate and
    // its data source are set before the screen's own set-up.
    prepareForSegue(kPageViewControllerSegue, pager);
    QKViewController::viewDidLoad();
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    // This needs pageViewController, which was set just above.
    QKViewControllerExtensions::qk_configurePopBackGesturePriorityWith(this, pageViewController);
}

void QRVQuestionLearningMasterViewController::prepareForSegue(const QString& identifier,
                                                              ViewController* destination) {
    if (identifier != kPageViewControllerSegue)
        return;
    // A destination that is not a PageViewController leaves pageViewController null, and every
    // paging method then returns early.
    pageViewController = qobject_cast<PageViewController*>(destination);
    if (!pageViewController)
        return;
    pageViewController->setDelegate(this);
    pageViewController->setDataSource(this);
}

void QRVQuestionLearningMasterViewController::setUpUIOnViewDidLoad() {
    setTitle(titleOf(usingMode, questionType));
}

void QRVQuestionLearningMasterViewController::setUpHeaderFooterBarsStatus() {
    // The navigation bar is shown at once and stays shown while swiping.
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVQuestionLearningMasterViewController::viewWillAppear(bool animated) {
    QKViewController::viewWillAppear(animated);
    // The list query runs once per screen, and a banner load is asked for on every appearance.
    queryQuestionListIfNeeded();
    loadBannerAd();
}

void QRVQuestionLearningMasterViewController::loadBannerAd() {
    // Both banner views come from loadView; without them no ad is loaded.
    if (!adBannerContainerView || !adBannerView)
        return;
    QKAdManager::shared().loadBannerAd(true, QKAdAccount::learningBannerAdUnitID, adBannerView,
                                       adBannerContainerView, this, kBannerPadding);
}

void QRVQuestionLearningMasterViewController::showQuestionComments() {
    // Comments open for the page in front; nothing opens without a page or with an expired
    // question.
    QRVQuestionDetailViewController* page = currentQuestionPage();
    if (!page || !page->question())
        return;
    std::unique_ptr<QRVQuestionCommentViewController> comments =
        qk_instantiateFrom<QRVQuestionCommentViewController>(QRVStoryboard(QRVStoryboard::comment));
    if (!comments)
        return;
    comments->question = page->question();
    comments->setHidesBottomBarWhenPushed(true);
    QRVGUIManager::showViewController(std::move(comments),
                                      std::make_shared<QRVPresentingConfiguration>(
                                          QKCommonPresentingSource::navigationEmbedded, this, std::nullopt));
}

void QRVQuestionLearningMasterViewController::showQuestionQuickPicker() {
    std::unique_ptr<QRVQuestionQuickPickerViewController> picker =
        QRVQuestionQuickPickerViewController::qk_newInstance();
    if (!picker)
        return;
    // The picker gets the mode, count and current index, and its picks come back through the two
    // questionQuickPicker methods.
    picker->usingMode =
        usingMode == Mode::examResult ? QRVQuestionViewMode::examReview : QRVQuestionViewMode::learning;
    picker->questionCount = int(questionList.size());
    picker->curIndex = curPageIndex;
    picker->setDelegate(this);
    QRVQuestionQuickPickerViewController::present(std::move(picker), this);
    logEvent(QRVGAIEventName::tapQuestionPicker);
}

void QRVQuestionLearningMasterViewController::updatePageButtons() {
    // With fewer than two questions there is nowhere to page, so both paging buttons hide.
    const bool isHidden = questionList.size() < 2;
    btnPreviousPage->setHidden(isHidden);
    btnNextPage->setHidden(isHidden);
}

void QRVQuestionLearningMasterViewController::checkAnswerOfCurrentQuestion() {
    QRVQuestionDetailViewController* page = currentQuestionPage();
    const std::shared_ptr<QRVQuestion> question = page ? page->question() : nullptr;
    // A done question is ignored, so repeated checks do not finish it twice.
    if (!question || question->userInteractionState == QRVQuestion::UserInteractionState::done)
        return;
    question->finishAnswering(false);
    // The reload rebuilds the page's rows, adding the explanation and sign rows now that the
    // question is done.
    page->qk_reloadData(true);
    logEvent(QRVGAIEventName::questionLearningResult(question));
}

std::optional<Questions> QRVQuestionLearningMasterViewController::fetchQuestionList() const {
    // The exam result list is returned as given and needs no license; every other mode needs one.
    if (usingMode == Mode::examResult)
        return examResultQuestionList;
    if (!license)
        return std::nullopt;
    const QRVDatabaseManager& db = QRVDatabaseManager::shared();
    switch (usingMode) {
    case Mode::learningNormal: {
        Questions list = db.questions(license, questionType).value_or(Questions{});
        // The list is ordered by ascending questionID; a failed query becomes an empty list.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a->questionID < b->questionID; });
        return list;
    }
    case Mode::learningWrongQuestionOnly: {
        const std::optional<QList<qint64>> ids = db.wrongQuestionIDs(*license, std::nullopt);
        // A failed ID query gives nullopt, not an empty list.
        if (!ids)
            return std::nullopt;
        return db.questions(ids).value_or(Questions{});
    }
    case Mode::learningNotLearnedQuestionOnly:
        return db.notLearnedQuestions(*license, std::nullopt);
    case Mode::learningMostFailedQuestion: {
        const QList<qint64> ids = db.mostFailedQuestionIDs(*license);
        Questions list = db.questions(std::optional<QList<qint64>>(ids)).value_or(Questions{});
        // The query does not keep the order of the list, which ranks the questions.
        std::stable_sort(list.begin(), list.end(), [&ids](const auto& a, const auto& b) {
            return ids.indexOf(a->questionID) < ids.indexOf(b->questionID);
        });
        return list;
    }
    case Mode::learningSpecialQuestion:
        return db.criticalQuestions(*license);
    case Mode::learningBookmarkedQuestion:
        return db.bookmarkedQuestions(license);
    // This case was already returned at the top and is listed only to complete the switch.
    case Mode::examResult:
        break;
    }
    return std::nullopt;
}

void QRVQuestionLearningMasterViewController::queryQuestionListIfNeeded() {
    // The flag is set only after a non-empty list was shown, so an empty or failed fetch is tried
    // again on the next appearance.
    if (_isDidQueryGetQuestionList)
        return;
    std::optional<Questions> fetched = fetchQuestionList();
    questionList.clear();
    // An empty or failed fetch leaves questionList empty, and no page and no button update follow.
    if (!fetched || fetched->empty())
        return;
    // The pre-picked question comes first whether or not the fetch contains it, and a fetched
    // question with the same ID is removed so it does not appear twice.
    if (prePickedQuestion) {
        questionList.push_back(prePickedQuestion);
        const auto same = std::find_if(fetched->begin(), fetched->end(), [this](const auto& q) {
            return q && q->questionID == prePickedQuestion->questionID;
        });
        if (same != fetched->end())
            fetched->erase(same);
    }
    questionList.insert(questionList.end(), fetched->begin(), fetched->end());
    updatePageButtons();
    showInitialPage();
    _isDidQueryGetQuestionList = true;
}

// Each call makes a fresh page from the learning storyboard; an index outside the list or a failed
// instantiation gives null.
std::unique_ptr<QRVQuestionDetailViewController>
QRVQuestionLearningMasterViewController::makeQuestionPage(int index) {
    if (index < 0 || std::size_t(index) >= questionList.size())
        return nullptr;
    std::unique_ptr<QRVQuestionDetailViewController> page =
        QKViewController::qk_instantiateFrom<QRVQuestionDetailViewController>(
            QRVStoryboard(QRVStoryboard::learning));
    if (!page)
        return nullptr;
    // Pages show the review setting only for an exam result; every other mode is plain learning.
    page->usingMode =
        usingMode == Mode::examResult ? QRVQuestionViewMode::examReview : QRVQuestionViewMode::learning;
    page->setQuestion(questionList[std::size_t(index)]);
    page->totalQuestion = int(questionList.size());
    page->setPageIndex(index);
    page->setDelegate(this);
    return page;
}

QRVQuestionDetailViewController* QRVQuestionLearningMasterViewController::currentQuestionPage() const {
    if (!pageViewController)
        return nullptr;
    const QList<ViewController*> pages = pageViewController->viewControllers();
    // This is the first page the pager shows, or null if it is not a question page.
    return pages.isEmpty() ? nullptr : qobject_cast<QRVQuestionDetailViewController*>(pages.first());
}

void QRVQuestionLearningMasterViewController::showInitialPage() {
    const int count = int(questionList.size());
    // The start page is chosen in this order: a pre-picked question gives 0; otherwise a stored
    // index for the bank, for the modes that store one, is used; otherwise initializePageIndex.
    // For example, a stored 120 with 100 questions gives 0.
    int start = initializePageIndex;
    // A pre-picked question is page 0 and leaves the learner's own resume position alone.
    if (prePickedQuestion) {
        start = 0;
    } else if (const std::optional<QRVQuestionBank> bank =
                   QRVConfigurationManager::shared().curQuestionBank) {
        QRVDatabaseManager& db = QRVDatabaseManager::shared();
        std::optional<qint64> stored;
        if (usingMode == Mode::learningNormal || usingMode == Mode::learningSpecialQuestion)
            stored = db.practiceLastState(*bank, license, questionType);
        else if (usingMode == Mode::learningMostFailedQuestion)
            stored = db.mostFailedPracticeLastState(*bank, license);
        if (stored)
            start = *stored >= 0 && *stored < count ? int(*stored) : 0;
    }
    // Any start still outside the list falls back to 0.
    if (start < 0 || start >= count)
        start = 0;
    curPageIndex = start;
    // The chosen start is saved back at once, so a stored index that was out of range is replaced
    // by 0.
    savePracticeLastState();
    if (pageViewController)
        pageViewController->setViewControllers(makeQuestionPage(start), Direction::Forward, false);
}

void QRVQuestionLearningMasterViewController::savePracticeLastState() {
    const std::optional<QRVQuestionBank> bank = QRVConfigurationManager::shared().curQuestionBank;
    // A pre-picked question, no question bank or no license means nothing is stored.
    if (prePickedQuestion || !bank || !license)
        return;
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    // learningNormal and learningSpecialQuestion share the practice key, which includes
    // questionType; the other modes store nothing besides the most-failed mode.
    if (usingMode == Mode::learningNormal || usingMode == Mode::learningSpecialQuestion)
        db.setPracticeLastState(QRVDatabaseManager::practiceStateKey(*bank, *license, questionType),
                                curPageIndex);
    else if (usingMode == Mode::learningMostFailedQuestion)
        db.setPracticeLastState(QRVDatabaseManager::mostFailedPracticeStateKey(*bank, *license),
                                curPageIndex);
}

void QRVQuestionLearningMasterViewController::goToPage(int index, Direction direction) {
    // An index outside the list, or a missing pager, means nothing happens.
    if (index < 0 || std::size_t(index) >= questionList.size() || !pageViewController)
        return;
    std::unique_ptr<QRVQuestionDetailViewController> page = makeQuestionPage(index);
    if (!page)
        return;
    // The change is animated. curPageIndex and the stored index change only in the completion, and
    // only while the screen still exists; until then curPageIndex still names the old page.
    pageViewController->setViewControllers(std::move(page), direction, true,
                                           [screen = QPointer(this), index](bool) {
                                               if (!screen)
                                                   return;
                                               screen->curPageIndex = index;
                                               screen->savePracticeLastState();
                                           });
}

void QRVQuestionLearningMasterViewController::goToNextPage() {
    if (!pageViewController)
        return;
    // The first page that reports its index decides the next one; on the last page nextPageIndex
    // equals the count, so nothing happens.
    for (ViewController* page : pageViewController->viewControllers()) {
        if (auto* indexed = dynamic_cast<QRVQuestionPageIndexIntergrationProtocol*>(page)) {
            const int next = indexed->nextPageIndex();
            if (next < int(questionList.size()))
                goToPage(next, Direction::Forward);
            return;
        }
    }
}

void QRVQuestionLearningMasterViewController::goToPreviousPage() {
    if (!pageViewController)
        return;
    // On the first page previousPageIndex is -1, so nothing happens.
    for (ViewController* page : pageViewController->viewControllers()) {
        if (auto* indexed = dynamic_cast<QRVQuestionPageIndexIntergrationProtocol*>(page)) {
            const int previous = indexed->previousPageIndex();
            if (previous >= 0)
                goToPage(previous, Direction::Reverse);
            return;
        }
    }
}

void QRVQuestionLearningMasterViewController::btnBackTouchUpInside() {
    closeScene();
}

void QRVQuestionLearningMasterViewController::btnBottomCenterTouchUpInside() {
    checkAnswerOfCurrentQuestion();
}

void QRVQuestionLearningMasterViewController::btnQuestionCommentTouchUpInside() {
    showQuestionComments();
}

void QRVQuestionLearningMasterViewController::btnQuestionPickerTouchUpInside() {
    showQuestionQuickPicker();
}

void QRVQuestionLearningMasterViewController::btnNextPageTouchUpInside() {
    goToNextPage();
    logEvent(QRVGAIEventName::tapNextQuestion);
}

void QRVQuestionLearningMasterViewController::btnPreviousPageTouchUpInside() {
    goToPreviousPage();
    logEvent(QRVGAIEventName::tapPreviousQuestion);
}

// The tapped option is ignored. The cell has already stored the pick on the shared question, and
// the question on the page in front is checked at once.
void QRVQuestionLearningMasterViewController::questionDetailViewController(QRVQuestionDetailViewController*,
                                                                           QRVQuestionOptionIndex) {
    checkAnswerOfCurrentQuestion();
}

void QRVQuestionLearningMasterViewController::questionQuickPicker(
    QRVQuestionQuickPickerViewController* picker, int didPickQuestionAt) {
    // A pick before the current page slides back, and any other pick slides forward. An index
    // outside the list does not move the page, but the picker is still dismissed.
    goToPage(didPickQuestionAt, didPickQuestionAt < curPageIndex ? Direction::Reverse : Direction::Forward);
    if (picker && picker->popUpController())
        picker->popUpController()->dismiss(true);
}

// Gives the picker the question at an index, or null outside the list.
std::shared_ptr<QRVQuestion> QRVQuestionLearningMasterViewController::questionQuickPicker(int questionAt) {
    if (questionAt < 0 || std::size_t(questionAt) >= questionList.size())
        return nullptr;
    return questionList[std::size_t(questionAt)];
}

// This is the swipe data source; the first page has no page before it.
std::unique_ptr<ViewController>
QRVQuestionLearningMasterViewController::viewControllerBefore(PageViewController*, ViewController* page) {
    auto* indexed = dynamic_cast<QRVQuestionPageIndexIntergrationProtocol*>(page);
    if (!indexed || indexed->previousPageIndex() < 0)
        return nullptr;
    return makeQuestionPage(indexed->previousPageIndex());
}

std::unique_ptr<ViewController>
QRVQuestionLearningMasterViewController::viewControllerAfter(PageViewController*, ViewController* page) {
    auto* indexed = dynamic_cast<QRVQuestionPageIndexIntergrationProtocol*>(page);
    // On the last page nextPageIndex equals the count, so no page follows it.
    if (!indexed || indexed->nextPageIndex() >= int(questionList.size()))
        return nullptr;
    return makeQuestionPage(indexed->nextPageIndex());
}

// Swipes change the page without goToPage, so this is where curPageIndex follows them. The
// completed flag is not read; the pager's current first page decides, and nothing is saved when
// the index is unchanged.
void QRVQuestionLearningMasterViewController::didFinishAnimating(PageViewController* pager, bool,
                                                                 const QList<ViewController*>&, bool) {
    const QList<ViewController*> pages = pager ? pager->viewControllers() : QList<ViewController*>{};
    auto* indexed =
        pages.isEmpty() ? nullptr : dynamic_cast<QRVQuestionPageIndexIntergrationProtocol*>(pages.first());
    if (!indexed || indexed->pageIndex() == curPageIndex)
        return;
    curPageIndex = indexed->pageIndex();
    savePracticeLastState();
}
