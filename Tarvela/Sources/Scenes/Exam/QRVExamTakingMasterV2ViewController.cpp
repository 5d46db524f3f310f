/*
 * Runs one mock-exam attempt from intro to result. prepareExamData loads the exam's questions
 * once, fills the answer-sheet grid and embeds the intro panel; the intro's start press calls
 * startExam, which switches to the exam layout, opens question 0 in the pager and starts the
 * countdown. The footer buttons, swipes, the sheet grid and the quick picker all move pages
 * through showPage, and each chosen answer refreshes the matching sheet cell. A confirmed submit
 * and the time-up alert both end in gradeExam, which builds the result, updates the pass and fail
 * counts and routes to the result screen, guarded by m_isDidGradingExam and m_isRoutingToResult.
 */
#include "Scenes/Exam/QRVExamTakingMasterV2ViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVNavigationBarExtensions.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVAdBannerSlot.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestion.h"
#include "Managers/QRVGAIEventName.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PopupSheet.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Base/QKCollectionViewLayout.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "Scenes/Exam/QRVExamQuestionIndicatorCollectionViewCell.h"
#include "Scenes/Exam/QRVExamResult.h"
#include "Scenes/Exam/QRVExamResultV2ViewController.h"
#include "Scenes/Exam/QRVExamTakingIntroViewController.h"
#include "Scenes/Exam/QRVExamTakingTitleView.h"
#include "Scenes/Exam/QRVExamTimeCountingLabel.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionDetailViewController.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerViewController.h"
#include "Scenes/Setting/QRVBackBarButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using platform::ui::CollectionView;
using platform::ui::IndexPath;
using platform::ui::PageViewController;
using Direction = platform::ui::PageViewController::NavigationDirection;
using SheetCell = QRVExamQuestionIndicatorCollectionViewCell;

namespace {

// The answer sheet is a grid of 15 columns of square cells, 4 points apart, 15 points in from each
// side and 6 from top and bottom.
constexpr int kSheetColumns = 15;
constexpr qreal kSheetGap = 4;
constexpr qreal kSheetSideMargin = 15;
constexpr qreal kSheetTopMargin = 6;
constexpr qreal kBannerPadding = 12;
constexpr int kFooterHeight = 50;

// Analytics are skipped when no cloud services object exists.
void logEvent(const QString& name, const QVariantMap& parameters = {}) {
    if (platform::cloud::CloudServices* services = platform::cloud::CloudServices::shared())
        services->analytics().logEvent(name, parameters);
}

// An event that has no name is not logged.
void logEvent(const QRVGAIEventName& event) {
    if (const std::optional<QString> name = event.eventName())
        logEvent(*name);
}

// A null exam yields no license; callers then fall back to 0 questions or 0 seconds.
std::optional<QRVLicenseType> licenseOf(const QRVExam* exam) {
    return exam ? QRVLicenseType::fromRawValue(exam->licenseType) : std::nullopt;
}

platform::ui::Button* makeFooterButton(const QString& title, const QString& name, QWidget* parent) {
    auto* button = new platform::ui::Button(title, parent);
    button->setObjectName(name);
    button->setFont(QKFontExtensions::font_SystemMedium(16));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    platform::ui::setTextColor(button, QRVColor::appBlue());
    button->setMinimumHeight(40);
    return button;
}

} // namespace

// With 3 questions unanswered the message names the 3; with none it is the fixed all-answered
// text.
QString QRVExamTakingMasterV2ViewController::submitAlertMessage(int unansweredCount) {
    if (unansweredCount > 0)
        return QStringLiteral("Bạn còn ") + QString::number(unansweredCount) +
               QStringLiteral(" câu chưa trả lời. Bạn có chắc chắn muốn nộp bài ngay?");
    return kSubmitAllAnsweredMessage;
}

// Elapsed seconds are truncated and taken from the duration, never going below zero: 61.7 elapsed
// of 1200 leaves 1139, shown as 18:59; any elapsed time past the duration shows 00:00.
QString QRVExamTakingMasterV2ViewController::remainingTimeText(double elapsed, int duration) {
    const int left = std::max(0, duration - int(std::trunc(elapsed)));
    return QString::asprintf("%02d:%02d", left / 60, left % 60);
}

// Fits 15 columns across the width: on a 375-point screen, (375 - 30 - 14 × 4) / 15 = 289 / 15,
// about 19.3 points a side.
qreal QRVExamTakingMasterV2ViewController::answerSheetCellSide(qreal screenWidth) {
    return (screenWidth - 2 * kSheetSideMargin - (kSheetColumns - 1) * kSheetGap) / kSheetColumns;
}

// The side is computed from the screen size on the first call and then reused for the rest of the
// process.
qreal QRVExamTakingMasterV2ViewController::answerSheetCellSide() {
    static const qreal side = answerSheetCellSide(QKDeviceExtensions::screenSize().width());
    return side;
}

// Cells fill row by row: index 16 with side 20 is column 1 of row 1, so its origin is (15 + 24, 6
// + 24) = (39, 30).
QPointF QRVExamTakingMasterV2ViewController::answerSheetCellOrigin(int index, qreal side) {
    return {kSheetSideMargin + (index % kSheetColumns) * (side + kSheetGap),
            kSheetTopMargin + (index / kSheetColumns) * (side + kSheetGap)};
}

// Rows round up: 35 questions make 3 rows, so with side 20 the height is 3 × 20 + 2 × 6 + 2 × 4 =
// 80; zero or fewer questions give 0.
qreal QRVExamTakingMasterV2ViewController::answerSheetHeight(int questionCount, qreal side) {
    if (questionCount <= 0)
        return 0;
    const int rows = (questionCount + kSheetColumns - 1) / kSheetColumns;
    return rows * side + 2 * kSheetTopMargin + (rows - 1) * kSheetGap;
}

QRVExamTakingMasterV2ViewController::QRVExamTakingMasterV2ViewController(QObject* parent)
    : QRVBaseCollectionViewController(parent) {}

QRVExamTakingMasterV2ViewController::~QRVExamTakingMasterV2ViewController() {
    // Pages made but not shown yet, and the pager itself, must not call back into a half-destroyed screen.
    if (m_pageViewController) {
        m_pageViewController->setDataSource(nullptr);
        m_pageViewController->setDelegate(nullptr);
    }
    // The clock is stopped and its completion closure dropped, so time running out during teardown
    // can't reach timeDidRunOut.
    if (m_lblTimeCounting) {
        m_lblTimeCounting->stop();
        m_lblTimeCounting->completionBlock = {};
    }
}

// Builds one column: the intro container is inserted above whatever the base view's layout already
// holds, then the question pager (both with stretch 1), the footer with previous, list and next
// buttons at a fixed 50 points, and the ad banner slot at the bottom.
std::unique_ptr<QWidget> QRVExamTakingMasterV2ViewController::loadView() {
    std::unique_ptr<QWidget> view = QRVBaseCollectionViewController::loadView();
    auto* column = qobject_cast<QVBoxLayout*>(view->layout());
    column->setSpacing(0);

    m_viewExamInfoContainer = new QWidget(view.get());
    m_viewExamInfoContainer->setObjectName(QStringLiteral("viewExamInfoContainer"));
    column->insertWidget(0, m_viewExamInfoContainer, 1);

    m_viewQuestionPagingContainer = new QWidget(view.get());
    m_viewQuestionPagingContainer->setObjectName(QStringLiteral("viewQuestionPagingContainer"));
    column->addWidget(m_viewQuestionPagingContainer, 1);

    m_viewFooterBackground = new QWidget(view.get());
    m_viewFooterBackground->setObjectName(QStringLiteral("viewFooterBackground"));
    platform::ui::setBackgroundColor(m_viewFooterBackground, QKColorExtensions::qk_backgroundSecondary());
    auto* footerBackground = new QVBoxLayout(m_viewFooterBackground);
    footerBackground->setContentsMargins(0, 0, 0, 0);
    m_viewFooterContainer = new QWidget(m_viewFooterBackground);
    m_viewFooterContainer->setObjectName(QStringLiteral("viewFooterContainer"));
    m_viewFooterContainer->setFixedHeight(kFooterHeight);
    auto* footer = new QHBoxLayout(m_viewFooterContainer);
    footer->setContentsMargins(12, 0, 12, 0);
    m_btnPreviousPage = makeFooterButton(QStringLiteral("‹ Câu trước"), QStringLiteral("btnPreviousPage"),
                                         m_viewFooterContainer);
    m_btnQuestionPicker = makeFooterButton(QStringLiteral("Danh sách câu"),
                                           QStringLiteral("btnQuestionPicker"), m_viewFooterContainer);
    m_btnNextPage =
        makeFooterButton(QStringLiteral("Câu sau ›"), QStringLiteral("btnNextPage"), m_viewFooterContainer);
    footer->addWidget(m_btnPreviousPage);
    footer->addStretch(1);
    footer->addWidget(m_btnQuestionPicker);
    footer->addStretch(1);
    footer->addWidget(m_btnNextPage);
    footerBackground->addWidget(m_viewFooterContainer);
    column->addWidget(m_viewFooterBackground);

    // The banner slot gives both the container placed in the column and the banner view that
    // setUpBannerAd later loads into.
    const QRVAdBannerSlot bannerSlot = QRVAdBannerSlot::make(view.get());
    m_adBannerContainerView = bannerSlot.containerView;
    m_adBannerView = bannerSlot.bannerView;
    column->addWidget(m_adBannerContainerView);

    connect(m_btnPreviousPage, &platform::ui::Button::touchUpInside, this,
            &QRVExamTakingMasterV2ViewController::btnPreviousPageTouchUpInside);
    connect(m_btnNextPage, &platform::ui::Button::touchUpInside, this,
            &QRVExamTakingMasterV2ViewController::btnNextPageTouchUpInside);
    connect(m_btnQuestionPicker, &platform::ui::Button::touchUpInside, this,
            &QRVExamTakingMasterV2ViewController::btnQuestionPickerTouchUpInside);
    return view;
}

// Sets up the navigation bar (the back button, the countdown inside the title view, the submit
// button on the right), gives the answer-sheet collection view a layout that asks this object for
// sizes and origins, and embeds the page controller in the paging container with this object as
// its data source and delegate.
void QRVExamTakingMasterV2ViewController::setUpUIOnViewDidLoad() {
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    auto* back = new QRVBackBarButton;
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVExamTakingMasterV2ViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));

    m_viewNavTitle = new QRVExamTakingTitleView;
    m_viewNavTitle->setObjectName(QStringLiteral("viewNavTitle"));
    auto* titleLayout = new QHBoxLayout(m_viewNavTitle);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_lblTimeCounting = new QRVExamTimeCountingLabel(m_viewNavTitle);
    m_lblTimeCounting->setObjectName(QStringLiteral("lblTimeCounting"));
    m_lblTimeCounting->setFont(QKFontExtensions::qk_systemMono(20, platform::ui::Font::Weight::Semibold));
    m_lblTimeCounting->setAlignment(Qt::AlignCenter);
    m_lblTimeCounting->setTextColor(QKColorExtensions::qk_label());
    titleLayout->addWidget(m_lblTimeCounting);
    navigationItem()->setTitleView(m_viewNavTitle);

    m_btnSubmit = new platform::ui::Button(QStringLiteral("Nộp bài"));
    m_btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    m_btnSubmit->setFont(QKFontExtensions::font_SystemSemiBold(17));
    m_btnSubmit->setFlat(true);
    m_btnSubmit->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    connect(m_btnSubmit, &platform::ui::Button::touchUpInside, this,
            &QRVExamTakingMasterV2ViewController::btnGradingExamTouchUpInside);
    navigationItem()->setRightBarButtonItem(platform::ui::BarButtonItem::custom(m_btnSubmit));

    CollectionView* sheet = collectionView();
    QKCollectionViewCell::registerCellIn<SheetCell>(sheet);
    auto layout = std::make_unique<QKCollectionViewLayout>();
    layout->setDelegate(this);
    sheet->setCollectionViewLayout(std::move(layout));
    // The sheet height is kept as a constraint starting at 0, so viewDidLoad can set it once the
    // license is known.
    m_constraintQuestionIndexHeight = QKLayoutConstraint::height(sheet, 0);

    auto pager = std::make_unique<PageViewController>();
    pager->setDataSource(this);
    pager->setDelegate(this);
    // The embedding takes ownership of the pager; only a raw pointer is kept here, and the
    // destructor detaches this object from it.
    m_pageViewController = static_cast<PageViewController*>(
        embedChildViewController(std::move(pager), m_viewQuestionPagingContainer));

    // Until the questions are built there is nothing to show but the way back. The bar shows the title
    // view whenever it lays out, so the clock inside it is what hides.
    m_viewExamInfoContainer->hide();
    m_lblTimeCounting->hide();
    sheet->hide();
    m_viewQuestionPagingContainer->hide();
    m_viewFooterBackground->hide();
    setSubmitEnabled(false);
}

void QRVExamTakingMasterV2ViewController::viewDidLoad() {
    QRVBaseCollectionViewController::viewDidLoad();
    // Sizes the sheet for the license's full question count, not the loaded list; with no license
    // it is 0 high.
    const std::optional<QRVLicenseType> license = licenseOf(exam.get());
    m_constraintQuestionIndexHeight->setConstant(
        answerSheetHeight(license ? license->examQuestionCount() : 0, answerSheetCellSide()));
    // The result interstitial is requested at load, well before showExamResult asks to show it.
    QKAdManager::shared().preloadInterstitialAd(true, QKAdAccount::examResultInterstitialAdUnitID, nullptr);
}

void QRVExamTakingMasterV2ViewController::viewWillAppear(bool animated) {
    QRVBaseCollectionViewController::viewWillAppear(animated);
    // Runs on every appearance, but prepareExamData acts only the first time, so returning from
    // the result screen or a popup keeps the attempt as it was.
    prepareExamData();
}

std::optional<platform::ui::Color> QRVExamTakingMasterV2ViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_background();
}

void QRVExamTakingMasterV2ViewController::setUpHeaderFooterBarsStatus() {
    platform::ui::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    platform::ui::NavigationBar* bar = navigation->navigationBar();
    QRVNavigationBarExtensions::applyTitleAttributes(bar, std::nullopt, QKColorExtensions::qk_label());
    platform::ui::NavigationBarAppearance appearance = bar->appearance();
    appearance.tintColor = QRVColor::appBlue();
    appearance.barTintColor = QKColorExtensions::qk_background();
    bar->setAppearance(appearance);
    navigation->setNavigationBarHidden(false, false);
    navigation->setHidesBarsOnSwipe(false);
}

void QRVExamTakingMasterV2ViewController::setUpBannerAd() {
    // Does nothing until loadView has made the banner slot.
    if (!m_adBannerView || !m_adBannerContainerView)
        return;
    QKAdManager::shared().loadBannerAd(true, QKAdAccount::examTakingBannerAdUnitID, m_adBannerView,
                                       m_adBannerContainerView, this, kBannerPadding);
}

// MARK: - Preparing and starting

void QRVExamTakingMasterV2ViewController::prepareExamData() {
    // The flag is set before the checks, so a missing exam or an empty question list is not
    // retried on later appearances; the screen then keeps its hidden state with only the back
    // button.
    if (m_isDidPrepareExamData)
        return;
    m_isDidPrepareExamData = true;
    if (!exam)
        return;
    QRVDatabaseManager& database = QRVDatabaseManager::shared();
    // Random exams ask randomExamQuestions for their set and fixed exams ask examQuestions; either
    // result may be empty or absent.
    const std::optional<QRVDatabaseManager::Questions> questions =
        exam->isRandomExam ? database.randomExamQuestions(*exam) : database.examQuestions(exam.get());
    if (!questions || questions->empty())
        return;
    m_questionList = *questions;
    qkcv_reloadData(true);
    const std::optional<QRVLicenseType> license = licenseOf(exam.get());
    // Until startExam hands it the format block, the clock shows the full time in whole minutes,
    // e.g. 20:00 for a 20-minute license.
    m_lblTimeCounting->setText(QString::number(license ? license->examDurationMinutes() : 0) +
                               QStringLiteral(":00"));
    m_viewFooterContainer->hide();
    m_viewFooterBackground->hide();
    // The intro is embedded only after the questions have loaded, and shown at once; the attempt
    // itself waits for its start button.
    embedExamIntro();
    showIntroLayout();
}

void QRVExamTakingMasterV2ViewController::embedExamIntro() {
    auto intro = QKViewController::qk_instantiateFrom<QRVExamTakingIntroViewController>(
        QRVStoryboard(QRVStoryboard::driverLicensePractice));
    if (!intro)
        return;
    intro->setExam(exam);
    // The closure holds a QPointer, so a press after this screen is gone does nothing.
    intro->onStarPressed = [screen = QPointer(this)] {
        if (screen)
            screen->startExam();
    };
    m_examIntroViewController = static_cast<QRVExamTakingIntroViewController*>(
        embedChildViewController(std::move(intro), m_viewExamInfoContainer));
}

void QRVExamTakingMasterV2ViewController::showIntroLayout() {
    m_viewExamInfoContainer->show();
    m_lblTimeCounting->hide();
    collectionView()->hide();
    m_viewQuestionPagingContainer->hide();
    m_viewFooterContainer->hide();
    m_viewFooterBackground->hide();
    setSubmitEnabled(false);
}

void QRVExamTakingMasterV2ViewController::setSubmitEnabled(bool enabled) {
    m_btnSubmit->setEnabled(enabled);
    // The bar button keeps the colour it is given, so a disabled one is greyed here.
    platform::ui::setTextColor(m_btnSubmit, enabled ? platform::ui::Color(QRVColor::appBlue())
                                                    : QKColorExtensions::qk_labelTertiary());
}

void QRVExamTakingMasterV2ViewController::showExamLayout() {
    m_viewExamInfoContainer->hide();
    m_lblTimeCounting->show();
    collectionView()->show();
    m_viewQuestionPagingContainer->show();
    m_viewFooterContainer->show();
    m_viewFooterBackground->show();
    setSubmitEnabled(true);
}

int QRVExamTakingMasterV2ViewController::examDurationSeconds() const {
    const std::optional<QRVLicenseType> license = licenseOf(exam.get());
    return license ? license->examDurationSeconds() : 0;
}

void QRVExamTakingMasterV2ViewController::startExam() {
    // The intro's button is the only way in; once the attempt runs (or is over) there is nothing to start.
    if (m_examStarted || m_isDidGradingExam)
        return;
    setUpBannerAd();
    if (!exam)
        return;
    m_examStarted = true;
    showExamLayout();
    // The pager opens on question 0 without animation; with no questions it stays empty while the
    // exam layout shows.
    if (!m_questionList.empty()) {
        m_curPageIndex = 0;
        showPage(0, Direction::Forward, false);
    }
    const int duration = examDurationSeconds();
    // The format block passes each value the clock shows to remainingTimeText as elapsed seconds,
    // so the label shows the time left rather than the time used.
    m_lblTimeCounting->formatBlock = [duration](double value) { return remainingTimeText(value, duration); };
    // When the count completes, timeDidRunOut runs, through a QPointer so a destroyed screen is
    // skipped.
    m_lblTimeCounting->completionBlock = [screen = QPointer(this)] {
        if (screen)
            screen->timeDidRunOut();
    };
    m_lblTimeCounting->countFrom(0, duration, duration);
    logExamEvent(QStringLiteral("exam_start"), std::nullopt);
}

// Each exam event carries the grading mode and, when there is a license, its short name;
// result_state is added only when given, which here is the finish event.
void QRVExamTakingMasterV2ViewController::logExamEvent(const QString& name,
                                                       const std::optional<QString>& resultState) const {
    QVariantMap parameters;
    parameters.insert(QStringLiteral("eva_mode"),
                      QRVConfigurationManager::examEvaluationMode() == QRVExamEvaluationMode::afterSubmitExam
                          ? QStringLiteral("AfterSubmit")
                          : QStringLiteral("Instantly"));
    if (const std::optional<QRVLicenseType> license = licenseOf(exam.get()))
        parameters.insert(QStringLiteral("license_type"), license->shortName());
    if (resultState)
        parameters.insert(QStringLiteral("result_state"), *resultState);
    logEvent(name, parameters);
}

// MARK: - Alerts

void QRVExamTakingMasterV2ViewController::showAlert(const QString& title, const QString& message,
                                                    const QList<std::optional<QString>>& buttons,
                                                    std::function<void(int)> onTap) {
    present(QKGUIManager::alert(title, message, buttons, std::move(onTap)), true);
}

// Back has three outcomes: after grading it leads to the result, before the start it closes at
// once, during the attempt it asks first and closes only on the second button.
void QRVExamTakingMasterV2ViewController::btnBackTouchUpInside() {
    if (m_isDidGradingExam) {
        showExamResult(m_examResult);
        return;
    }
    if (!m_examStarted) {
        closeScene();
        return;
    }
    showAlert(kBackAlertTitle, kBackAlertMessage, {QStringLiteral("Không"), QStringLiteral("Có")},
              [screen = QPointer(this)](int index) {
                  if (!screen)
                      return;
                  // An answer that comes after the grading (the time ran out meanwhile) only leads on.
                  if (screen->m_isDidGradingExam)
                      screen->showExamResult(screen->m_examResult);
                  else if (index == 1)
                      screen->closeScene();
              });
}

void QRVExamTakingMasterV2ViewController::btnGradingExamTouchUpInside() {
    // Once graded, the submit button only leads to the result again.
    if (m_isDidGradingExam) {
        showExamResult(m_examResult);
        return;
    }
    // Counts questions with no selected option, skipping null entries, so the confirmation can
    // name how many are left; the second button grades.
    const auto unanswered = std::count_if(m_questionList.begin(), m_questionList.end(), [](const auto& q) {
        return q && q->currentSelectedOption.isEmpty();
    });
    showAlert(kSubmitAlertTitle, submitAlertMessage(int(unanswered)),
              {QStringLiteral("Không"), QStringLiteral("Có")}, [screen = QPointer(this)](int index) {
                  if (!screen)
                      return;
                  if (screen->m_isDidGradingExam)
                      screen->showExamResult(screen->m_examResult);
                  else if (index == 1)
                      screen->gradeExam();
              });
}

// Acts only while the attempt is ungraded; the time-up alert has a single button, and tapping it
// grades the attempt.
void QRVExamTakingMasterV2ViewController::timeDidRunOut() {
    if (m_isDidGradingExam)
        return;
    const auto showTimeUp = [screen = QPointer(this)] {
        if (!screen)
            return;
        screen->showAlert(kTimeUpAlertTitle, kTimeUpAlertMessage, {QStringLiteral("Nộp bài")}, [screen](int) {
            if (screen)
                screen->gradeExam();
        });
    };
    // A confirmation, an alert or the quick picker still open goes first, so the time-up alert can show.
    if (presentedViewController())
        dismiss(false, showTimeUp);
    else
        showTimeUp();
}

// MARK: - Grading

void QRVExamTakingMasterV2ViewController::gradeExam() {
    // Grading happens once; a later call only routes to the result.
    if (m_isDidGradingExam) {
        showExamResult(m_examResult);
        return;
    }
    // The flag is set and the clock stopped first, so alert closures still pending and a late
    // time-up see the attempt as graded.
    m_isDidGradingExam = true;
    m_lblTimeCounting->stop();
    m_lblTimeCounting->hide();
    if (!exam)
        return;
    m_examResult = std::make_shared<QRVExamResult>(exam, m_questionList);
    // Only fixed exams are saved to the database; random attempts still count in the pass and fail
    // totals below.
    if (!exam->isRandomExam)
        QRVDatabaseManager::shared().saveExamResult(m_examResult->storedResult());
    const bool passed = m_examResult->resultState() == QRVExamResultState::passed;
    if (passed)
        QRVConfigurationManager::setExamCountPassed(QRVConfigurationManager::examCountPassed() + 1);
    else
        QRVConfigurationManager::setExamCountFailed(QRVConfigurationManager::examCountFailed() + 1);
    // The analytics event gets the total attempts including this one, e.g. 4 passed and 2 failed
    // gives 6.
    logEvent(QRVGAIEventName::examCount(QRVConfigurationManager::examCountPassed() +
                                            QRVConfigurationManager::examCountFailed(),
                                        m_examResult->resultState()));
    showExamResult(m_examResult);
    logExamEvent(QStringLiteral("exam_finish"), passed ? QStringLiteral("PASSED") : QStringLiteral("FAILED"));
}

// A passed result, with the review not yet requested, at least one counted pass and at least 2
// sessions, is pushed at once with the rating request and skips the interstitial.
void QRVExamTakingMasterV2ViewController::showExamResult(const std::shared_ptr<QRVExamResult>& result) {
    if (!result || m_isRoutingToResult)
        return;
    const bool passed = result->resultState() == QRVExamResultState::passed;
    if (!QRVConfigurationManager::appReviewIsDidRequest() && passed &&
        QRVConfigurationManager::examCountPassed() >= 1 && QRVConfigurationManager::sessionCounting() >= 2) {
        pushExamResult(result, true);
        return;
    }
    // While the interstitial runs, m_isRoutingToResult makes further calls return at once; it is
    // cleared in the closure just before the push.
    m_isRoutingToResult = true;
    QKAdManager::showInterstitialAd(true, true, false, QKAdAccount::examResultInterstitialAdUnitID, this,
                                    nullptr, [screen = QPointer(this), result](bool) {
                                        if (!screen)
                                            return;
                                        screen->m_isRoutingToResult = false;
                                        screen->pushExamResult(result, false);
                                    });
}

void QRVExamTakingMasterV2ViewController::pushExamResult(const std::shared_ptr<QRVExamResult>& result,
                                                         bool isShouldShowUserRating) {
    // The result already on top of this screen is not pushed a second time.
    if (platform::ui::NavigationController* navigation = navigationController()) {
        const QList<platform::ui::ViewController*> stack = navigation->viewControllers();
        const qsizetype at = stack.indexOf(this);
        // Only controllers above this one on the stack are checked, and only for the same result
        // object; when this screen is not on the stack (index -1) none are checked.
        for (qsizetype i = at + 1; at >= 0 && i < stack.size(); ++i) {
            auto* shown = qobject_cast<QRVExamResultV2ViewController*>(stack[i]);
            if (shown && shown->examResult == result)
                return;
        }
    }
    auto screen = QKViewController::qk_instantiateFrom<QRVExamResultV2ViewController>(
        QRVStoryboard(QRVStoryboard::driverLicensePractice));
    if (!screen)
        return;
    // The result screen gets this result object and the rating flag, and is shown embedded in this
    // screen's navigation with its bar visible.
    screen->examResult = result;
    screen->isShouldShowUserRating = isShouldShowUserRating;
    screen->setHidesBottomBarWhenPushed(true);
    auto configuration = std::make_shared<QRVPresentingConfiguration>(
        QKCommonPresentingSource::navigationEmbedded, this, std::nullopt);
    configuration->setHiddenNavBar(false);
    QRVGUIManager::showViewController(std::move(screen), configuration);
}

// MARK: - Pages

std::unique_ptr<QRVQuestionDetailViewController>
QRVExamTakingMasterV2ViewController::questionPage(int index) {
    // Builds a fresh exam-mode page for any index in the list, or null outside it; each page is
    // given the list's own question pointer, its index and the total.
    if (index < 0 || index >= int(m_questionList.size()))
        return nullptr;
    auto page = QKViewController::qk_instantiateFrom<QRVQuestionDetailViewController>(
        QRVStoryboard(QRVStoryboard::learning));
    if (!page)
        return nullptr;
    page->usingMode = QRVQuestionViewMode::exam;
    page->setQuestion(m_questionList[std::size_t(index)]);
    page->totalQuestion = int(m_questionList.size());
    page->setPageIndex(index);
    page->setDelegate(this);
    return page;
}

QRVExamTakingIntroViewController* QRVExamTakingMasterV2ViewController::examIntroViewController() const {
    return m_examIntroViewController;
}

// The pager holds one page at a time; the first of its controllers is the current question, or
// null before any page is set.
QRVQuestionDetailViewController* QRVExamTakingMasterV2ViewController::currentPage() const {
    if (!m_pageViewController)
        return nullptr;
    const QList<platform::ui::ViewController*> pages = m_pageViewController->viewControllers();
    return pages.isEmpty() ? nullptr : qobject_cast<QRVQuestionDetailViewController*>(pages.first());
}

// m_curPageIndex changes only in the completion, once the pager has switched; a page that can't be
// built leaves everything as it was.
void QRVExamTakingMasterV2ViewController::showPage(int index, Direction direction, bool animated) {
    std::unique_ptr<QRVQuestionDetailViewController> page = questionPage(index);
    if (!page || !m_pageViewController)
        return;
    m_pageViewController->setViewControllers(std::move(page), direction, animated,
                                             [screen = QPointer(this), index](bool) {
                                                 if (screen)
                                                     screen->m_curPageIndex = index;
                                             });
}

void QRVExamTakingMasterV2ViewController::showQuestionPage(int index) {
    if (index < 0 || index >= int(m_questionList.size()))
        return;
    // The direction is chosen against the current index, so jumping from 10 to 3 slides in reverse
    // and from 3 to 10 slides forward.
    showPage(index, index < m_curPageIndex ? Direction::Reverse : Direction::Forward, true);
}

// The next index comes from the page on show and is bounded by the list size here; the tap is
// logged even on the last question.
void QRVExamTakingMasterV2ViewController::btnNextPageTouchUpInside() {
    if (QRVQuestionDetailViewController* page = currentPage()) {
        const int next = page->nextPageIndex();
        if (next < int(m_questionList.size()))
            showPage(next, Direction::Forward, true);
    }
    logEvent(QRVGAIEventName(QRVGAIEventName::tapNextQuestion));
}

void QRVExamTakingMasterV2ViewController::btnPreviousPageTouchUpInside() {
    if (QRVQuestionDetailViewController* page = currentPage()) {
        const int previous = page->previousPageIndex();
        if (previous >= 0)
            showPage(previous, Direction::Reverse, true);
    }
    logEvent(QRVGAIEventName(QRVGAIEventName::tapPreviousQuestion));
}

// Swipes ask these two for the neighbouring pages; returning null at either end stops the pager
// there.
std::unique_ptr<platform::ui::ViewController>
QRVExamTakingMasterV2ViewController::viewControllerBefore(PageViewController*,
                                                          platform::ui::ViewController* page) {
    auto* shown = qobject_cast<QRVQuestionDetailViewController*>(page);
    if (!shown || shown->previousPageIndex() < 0)
        return nullptr;
    return questionPage(shown->previousPageIndex());
}

std::unique_ptr<platform::ui::ViewController>
QRVExamTakingMasterV2ViewController::viewControllerAfter(PageViewController*,
                                                         platform::ui::ViewController* page) {
    auto* shown = qobject_cast<QRVQuestionDetailViewController*>(page);
    if (!shown || shown->nextPageIndex() >= int(m_questionList.size()))
        return nullptr;
    return questionPage(shown->nextPageIndex());
}

// Only a swipe that completes changes the current index; an abandoned swipe leaves it as it was.
void QRVExamTakingMasterV2ViewController::didFinishAnimating(PageViewController*, bool,
                                                             const QList<platform::ui::ViewController*>&,
                                                             bool completed) {
    if (!completed)
        return;
    if (QRVQuestionDetailViewController* page = currentPage())
        m_curPageIndex = page->pageIndex();
}

// MARK: - Answering

void QRVExamTakingMasterV2ViewController::questionDetailViewController(QRVQuestionDetailViewController* page,
                                                                       QRVQuestionOptionIndex) {
    // Runs when an option is chosen. In instant mode a question still being answered is finished
    // and graded at once; a question still being answered has its page redrawn, and the sheet cell
    // at the page's index is always refreshed.
    if (!page)
        return;
    const std::shared_ptr<QRVQuestion> question = page->question();
    if (question && question->userInteractionState == QRVQuestion::UserInteractionState::doing) {
        if (QRVConfigurationManager::examEvaluationMode() == QRVExamEvaluationMode::instantChooseAnswer) {
            question->finishAnswering(false);
            logEvent(QRVGAIEventName::questionLearningResult(question));
        }
        page->qk_reloadData(true);
    }
    reloadSheetCell(page->pageIndex());
}

// Only a cell the sheet currently returns for that index is refreshed.
void QRVExamTakingMasterV2ViewController::reloadSheetCell(int index) {
    CollectionView* sheet = collectionView();
    if (!sheet)
        return;
    if (auto* cell = qobject_cast<SheetCell*>(sheet->cellForItem(IndexPath::forItem(index, 0))))
        cell->reloadCellContent();
}

// MARK: - Quick picker

void QRVExamTakingMasterV2ViewController::btnQuestionPickerTouchUpInside() {
    // The picker gets the question count and current index and calls back into this screen; the
    // tap is logged only once the picker is made.
    std::unique_ptr<QRVQuestionQuickPickerViewController> picker =
        QRVQuestionQuickPickerViewController::qk_newInstance();
    if (!picker)
        return;
    picker->usingMode = QRVQuestionViewMode::exam;
    picker->questionCount = int(m_questionList.size());
    picker->curIndex = m_curPageIndex;
    picker->setDelegate(this);
    QRVQuestionQuickPickerViewController::present(std::move(picker), this);
    logEvent(QRVGAIEventName(QRVGAIEventName::tapQuestionPicker));
}

// Jumps to the picked question, then closes the picker's pop-up if it has one.
void QRVExamTakingMasterV2ViewController::questionQuickPicker(QRVQuestionQuickPickerViewController* picker,
                                                              int didPickQuestionAt) {
    showQuestionPage(didPickQuestionAt);
    if (picker && picker->popUpController())
        picker->popUpController()->dismiss(true);
}

// Gives the picker the question at an index, or null outside the list.
std::shared_ptr<QRVQuestion> QRVExamTakingMasterV2ViewController::questionQuickPicker(int questionAt) {
    if (questionAt < 0 || questionAt >= int(m_questionList.size()))
        return nullptr;
    return m_questionList[std::size_t(questionAt)];
}

// MARK: - Answer sheet

int QRVExamTakingMasterV2ViewController::qkcv_numberOfItemsIn(CollectionView*, int) {
    return int(m_questionList.size());
}

std::any QRVExamTakingMasterV2ViewController::qkcv_collectionViewDataIn(CollectionView*,
                                                                        const IndexPath& indexPath) {
    if (indexPath.item() < 0 || indexPath.item() >= int(m_questionList.size()))
        return {};
    return m_questionList[std::size_t(indexPath.item())];
}

// The size comes from the cell type given the question; the position comes from the 15-column grid
// below, apart from the size returned here.
QSizeF QRVExamTakingMasterV2ViewController::qkcv_sizeForItemIn(CollectionView* collectionView,
                                                               const IndexPath& indexPath) {
    return SheetCell::cellSize(qkcv_collectionViewDataIn(collectionView, indexPath));
}

QPointF QRVExamTakingMasterV2ViewController::qkcv_originForItemIn(CollectionView*,
                                                                  const IndexPath& indexPath) {
    return answerSheetCellOrigin(indexPath.item(), answerSheetCellSide());
}

std::unique_ptr<platform::ui::CollectionViewCell>
QRVExamTakingMasterV2ViewController::qkcv_cellForItemIn(CollectionView* collectionView,
                                                        const IndexPath& indexPath) {
    std::unique_ptr<SheetCell> cell =
        QKCollectionViewCell::dequeueReusableCellIn<SheetCell>(collectionView, indexPath);
    // If no cell can be dequeued, the base class's cell is returned instead.
    if (!cell)
        return QRVBaseCollectionViewController::qkcv_cellForItemIn(collectionView, indexPath);
    // Each cell gets the license, its index and the question at that index, or a null question
    // outside the list.
    cell->license = licenseOf(exam.get());
    cell->index = indexPath.item();
    const std::any value = qkcv_collectionViewDataIn(collectionView, indexPath);
    const auto* question = std::any_cast<std::shared_ptr<QRVQuestion>>(&value);
    cell->question = question ? *question : std::shared_ptr<QRVQuestion>();
    cell->reloadCellContent();
    return cell;
}

void QRVExamTakingMasterV2ViewController::qkcv_didSelectItemIn(CollectionView*, const IndexPath& indexPath) {
    // Tapping a sheet cell jumps straight to that question.
    showQuestionPage(indexPath.item());
}
