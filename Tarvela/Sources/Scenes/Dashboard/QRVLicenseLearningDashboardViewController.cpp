/*
 * Runs the licence-learning dashboard screen: on each appearance it recounts progress for the
 * stored licence and question bank through QRVLearningDashboardCounter, keeps the resulting items,
 * summary and special item, and rebuilds a flat, single-section list of rows. Every table callback
 * reads that list through qk_tableViewDataAt and decides height, cell type, content and tap action
 * by which row kind it holds. The screen is also the shortcuts cell's delegate, turning each tile
 * or tool into a storyboard screen, a learning session behind an interstitial ad, an alert or an
 * outside page. On appearing it also routes pending notifications, shows a first-session guide
 * once and asks once for a store review.
 */
#include "Scenes/Dashboard/QRVLicenseLearningDashboardViewController.h"

#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVCellHelperLicenseDashboard.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoreLinks.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/Cell/QRVBlankSpaceTableViewCell.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Managers/QKUserFeedbackManagerV2.h"
#include "Managers/QRVGAIEventName.h"
#include "Managers/QRVNotificationManager.h"
#include "Managers/QRVPromotionAdManager.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Timer.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "Scenes/Dashboard/QRVLearningDashboardCounter.h"
#include "Scenes/Dashboard/QRVLearningDashboardItem.h"
#include "Scenes/Dashboard/QRVLearningSummaryDashboardItem.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardDottedLineTableViewCell.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardItemTableViewCell.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardPracticeSummaryTableViewCell.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardShortcutsTableViewCell.h"
#include "Scenes/Dashboard/QRVPromotionAdHeaderBannerCollectionTableViewCell.h"
#include "Scenes/Setting/QRVBackBarButton.h"
#include "Scenes/Sign/QRVSignMasterViewController.h"

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using Row = QRVCellHelperLicenseDashboard;
using General = QRVCellHelperGeneral;

namespace {

// Storyboard identifiers passed to instantiateViewController through makeScreen.
const QString kExamDashboard = QStringLiteral("QRVExamDashboardV2ViewController");
const QString kTipTheory = QStringLiteral("QRVTipTheoryViewController");
const QString kLicenseSetting = QStringLiteral("QRVDriverLicenseSettingViewController");

// The pointer form of any_cast returns null when the value is empty or holds another type, so
// callers test the result to learn which row family it is.
const Row* dashboardRow(const std::any& value) {
    return std::any_cast<Row>(&value);
}

const General* generalRow(const std::any& value) {
    return std::any_cast<General>(&value);
}

std::shared_ptr<QRVPresentingConfiguration> configurationFrom(platform::ui::ViewController* screen,
                                                              QKCommonPresentingSource source) {
    // The screen is recorded as the presenter, and the third argument stays empty.
    return std::make_shared<QRVPresentingConfiguration>(source, screen, std::nullopt);
}

// A screen of the storyboard, hiding the tab bar while it is pushed; none when the storyboard lacks it.
std::unique_ptr<platform::ui::ViewController> makeScreen(QRVStoryboard storyboard,
                                                         const QString& identifier) {
    std::unique_ptr<platform::ui::ViewController> screen =
        storyboard.storyboard().instantiateViewController(identifier);
    // The tab bar is hidden only when the storyboard actually produced a screen.
    if (screen)
        screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

void pushScreen(platform::ui::ViewController* from, std::unique_ptr<platform::ui::ViewController> screen) {
    // A missing screen is silently skipped, so a bad identifier leads to no navigation.
    if (screen)
        QRVGUIManager::showViewController(
            std::move(screen), configurationFrom(from, QKCommonPresentingSource::navigationEmbedded));
}

void logEvent(QRVGAIEventName event) {
    platform::cloud::CloudServices* services = platform::cloud::CloudServices::shared();
    const std::optional<QString> name = event.eventName();
    // Nothing is logged when cloud services are absent or the event has no name.
    if (services && name)
        services->analytics().logEvent(*name);
}

} // namespace

QRVLicenseLearningDashboardViewController::QRVLicenseLearningDashboardViewController(QObject* parent)
    : QRVBaseTableViewController(TableView::Style::Plain, parent),
      m_counter(std::make_unique<QRVLearningDashboardCounter>()) {}

QRVLicenseLearningDashboardViewController::~QRVLicenseLearningDashboardViewController() = default;

QRVPromotionAdHeaderBannerCollectionTableViewCell*
QRVLicenseLearningDashboardViewController::promotionAdHeaderCell() const {
    // Gives the carousel cell last recorded in qk_cellForRowAt.
    return _curPromotionAdHeaderCell.data();
}

// MARK: - Life cycle

void QRVLicenseLearningDashboardViewController::viewDidLoad() {
    QRVBaseTableViewController::viewDidLoad();
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
}

void QRVLicenseLearningDashboardViewController::setUpUIOnViewDidLoad() {
    // A little room above the first card and below the last.
    tableView()->setContentInset(QMarginsF(0, 6, 0, 8));
    tableView()->setShowsSeparators(false);
    // The cards stand out on the grouped background.
    platform::ui::setBackgroundColor(tableView()->viewport(), QKColorExtensions::qk_GroupedBackground());
    navigationItem()->setRightBarButtonItem(
        platform::ui::BarButtonItem::titled(QStringLiteral("Cài đặt"), [screen = QPointer(this)] {
            if (screen)
                screen->btnSettingTouchInside();
        }));
}

std::optional<platform::ui::Color> QRVLicenseLearningDashboardViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_GroupedBackground();
}

void QRVLicenseLearningDashboardViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
    // As the tab's root there is nowhere to go back to; shown elsewhere, the screen closes by its source.
    if (presentingConfiguration() && navigationItem()->leftBarButtonItems().isEmpty()) {
        auto* back = new QRVBackBarButton;
        connect(back, &platform::ui::Button::touchUpInside, this,
                &QRVLicenseLearningDashboardViewController::btnBackTouchUpInside);
        navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
    }
}

void QRVLicenseLearningDashboardViewController::viewWillAppear(bool animated) {
    QRVBaseTableViewController::viewWillAppear(animated);
    // Title and data are refreshed on every appearance, so a licence changed in settings shows on
    // return.
    updateNavigationTitle();
    reloadDashboardData();
}

void QRVLicenseLearningDashboardViewController::viewDidAppear(bool animated) {
    QRVBaseTableViewController::viewDidAppear(animated);
    // A push opened while the application was starting is routed from here.
    QRVNotificationManager::shared().handlePendingNotification(this);
    show3BuocOnThiIfFirstSession();
    requestAppReviewIfDue();
}

void QRVLicenseLearningDashboardViewController::updateNavigationTitle() {
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    navigationItem()->setTitle(license ? kAppName + QStringLiteral(" - ") + license->shortName() : kAppName);
}

void QRVLicenseLearningDashboardViewController::show3BuocOnThiIfFirstSession() {
    // The flag is set before the session check, so each screen instance considers the guide at
    // most once, whatever the session count.
    if (_isDidProcessShow3BuocOnThi)
        return;
    _isDidProcessShow3BuocOnThi = true;
    if (QRVConfigurationManager::sessionCounting() != 1)
        return;
    // The guide is shown only after the configured delay, as a modal presented from this screen.
    platform::ui::Timer::singleShot(show3BuocOnThiDelay, this, [this] {
        QRVGUIManager::show3BuocOnThi(configurationFrom(this, QKCommonPresentingSource::modalView));
    });
}

void QRVLicenseLearningDashboardViewController::requestAppReviewIfDue() {
    // Example: in sessions 1 and 2 nothing happens; in session 3 or later the stored flag is set
    // and the request made, and every later call returns at the first test.
    if (QRVConfigurationManager::appReviewIsDidRequest() || QRVConfigurationManager::sessionCounting() < 3)
        return;
    // The flag is stored before the request, so the prompt is asked for once even if the store
    // shows nothing.
    QRVConfigurationManager::setAppReviewIsDidRequest(true);
    logEvent(QRVGAIEventName::appReviewAlertDidShow);
    QKUserFeedbackManagerV2::shared().requestAppReview(QRVStoreLinks::appStoreIdentifier());
}

// MARK: - Actions

void QRVLicenseLearningDashboardViewController::btnBackTouchUpInside() {
    closeDashboard();
}

void QRVLicenseLearningDashboardViewController::btnSettingTouchInside() {
    openLicenseSettings();
}

void QRVLicenseLearningDashboardViewController::closeDashboard() {
    closeScene();
}

void QRVLicenseLearningDashboardViewController::openLicenseSettings() {
    std::unique_ptr<platform::ui::ViewController> settings =
        makeScreen(QRVStoryboard::setting, kLicenseSetting);
    if (!settings)
        return;
    auto configuration = configurationFrom(this, QKCommonPresentingSource::modalView);
    configuration->setModalPresentationStyle(platform::ui::ModalPresentationStyle::FullScreen);
    QRVGUIManager::showViewController(std::move(settings), configuration);
}

void QRVLicenseLearningDashboardViewController::reloadDashboardData() {
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    const std::optional<QRVQuestionBank> bank = QRVConfigurationManager::shared().curQuestionBank;
    // With no licence or no bank the old rows stay as they are and the table is not reloaded.
    if (!license || !bank)
        return;
    // All three results are replaced together before the table rebuilds from them in
    // qk_prepareTableViewData.
    QRVLearningDashboardCounter::Result counted = m_counter->count(*license, *bank);
    _dashboardItems = std::move(counted.items);
    _dashboardPracticeSummary = std::move(counted.summary);
    _dashboardItemSpecial = std::move(counted.special);
    qk_reloadData(true);
}

void QRVLicenseLearningDashboardViewController::showInterstitialThenLearning(
    std::optional<UsingMode> usingMode, std::optional<QRVLicenseType> license,
    std::optional<QRVQuestionType> questionType) {
    // The completion's bool is ignored, so learning opens whether or not an ad was shown, but only
    // while the screen still exists.
    QKAdManager::showInterstitialAd(true, true, true, QKAdAccount::dashboardInterstitialAdUnitID, this,
                                    nullptr,
                                    [screen = QPointer(this), usingMode, license, questionType](bool) {
                                        if (screen)
                                            screen->openQuestionLearning(usingMode, license, questionType);
                                    });
}

void QRVLicenseLearningDashboardViewController::openQuestionLearning(
    std::optional<UsingMode> usingMode, std::optional<QRVLicenseType> license,
    std::optional<QRVQuestionType> questionType) {
    // No mode means normal learning; the exam-result mode opens nothing from here.
    const UsingMode mode = usingMode.value_or(UsingMode::learningNormal);
    if (mode == UsingMode::examResult)
        return;
    QRVGUIManager::showQuestionLearning(
        mode, 0, std::nullopt, nullptr, license, questionType, kQuestionNumWillLearn,
        configurationFrom(this, QKCommonPresentingSource::navigationEmbedded));
}

void QRVLicenseLearningDashboardViewController::presentAlert(const QString& title,
                                                             const std::optional<QString>& message) {
    present(QRVGUIManager::alert(title, message, {QStringLiteral("OK")}, {}), true);
}

// MARK: - Shortcuts

void QRVLicenseLearningDashboardViewController::hotToolsDidTapTakeExam() {
    // Only the 600-question bank has mock exams.
    if (QRVConfigurationManager::shared().curQuestionBank != QRVQuestionBank::bank600)
        return;
    // The exam dashboard is pushed in the navigation stack with the tab bar hidden.
    pushScreen(this, makeScreen(QRVStoryboard::driverLicensePractice, kExamDashboard));
}

void QRVLicenseLearningDashboardViewController::hotToolsDidTapSavedQuestions() {
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    if (!license)
        return;
    const auto bookmarks = QRVDatabaseManager::shared().bookmarks(license);
    // A missing or empty bookmark list gives an alert with a title only.
    if (bookmarks && !bookmarks->empty())
        showInterstitialThenLearning(UsingMode::learningBookmarkedQuestion, license, std::nullopt);
    else
        presentAlert(kNoBookmarkTitle, std::nullopt);
}

void QRVLicenseLearningDashboardViewController::hotToolsDidTapWrongQuestions() {
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    if (!license)
        return;
    // With zero wrong answers an alert with a title and message is shown instead.
    if (QRVDatabaseManager::shared().wrongQuestionCount(*license, std::nullopt) > 0)
        showInterstitialThenLearning(UsingMode::learningWrongQuestionOnly, license, std::nullopt);
    else
        presentAlert(kNoWrongQuestionTitle, kNoWrongQuestionMessage);
}

void QRVLicenseLearningDashboardViewController::hotToolsDidTapMostFailedQuestions() {
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    // Unlike the other tiles, a missing licence or bank gives no alert; the tap just does nothing.
    if (license && QRVConfigurationManager::shared().curQuestionBank)
        showInterstitialThenLearning(UsingMode::learningMostFailedQuestion, license, std::nullopt);
}

void QRVLicenseLearningDashboardViewController::hotToolsDidTapExamTips() {
    pushScreen(this, makeScreen(QRVStoryboard::tip, kTipTheory));
}

void QRVLicenseLearningDashboardViewController::hotToolsDidTapPracticalTestGuide() {
    QRVGUIManager::showPracticalTestGuide(
        configurationFrom(this, QKCommonPresentingSource::navigationEmbedded));
}

void QRVLicenseLearningDashboardViewController::hotToolsDidTapRoadSigns() {
    std::unique_ptr<platform::ui::ViewController> screen = makeScreen(
        QRVStoryboard::sign, QString::fromLatin1(QRVSignMasterViewController::staticMetaObject.className()));
    if (auto* signs = qobject_cast<QRVSignMasterViewController*>(screen.get()))
        signs->referenceQuestion = nullptr;
    pushScreen(this, std::move(screen));
}

void QRVLicenseLearningDashboardViewController::hotToolsDidTapSendFeedback() {
    QRVGUIManager::showFacebookPage(kFacebookPageID);
}

void QRVLicenseLearningDashboardViewController::hotToolsDidTapOtherApplication() {
    QRVGUIManager::showAppAppStorePage(kOtherApplicationStoreID, false);
}

// MARK: - Table

void QRVLicenseLearningDashboardViewController::qk_prepareTableViewData() {
    // Row order: shortcuts, summary if present, ad carousel, dotted line, special item if present,
    // then each item. Example: a summary, no special item and five items give 1 + 1 + 1 + 1 + 5 =
    // 9 rows.
    m_tableViewData.clear();
    m_tableViewData.emplace_back(Row(Row::hotTools{}));
    if (_dashboardPracticeSummary)
        m_tableViewData.emplace_back(Row(Row::practiceSummary{_dashboardPracticeSummary}));
    m_tableViewData.emplace_back(General(General::promotionAdHeaderCollection{}));
    m_tableViewData.emplace_back(Row(Row::dottedLine{}));
    if (_dashboardItemSpecial)
        m_tableViewData.emplace_back(Row(Row::specialQuestion{_dashboardItemSpecial}));
    for (const auto& item : _dashboardItems)
        m_tableViewData.emplace_back(Row(Row::dashboardItem{item}));
}

std::any QRVLicenseLearningDashboardViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // Any index outside section 0 or the list gives an empty value, which makes the callers fall
    // through to height 0 and the base cell.
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= int(m_tableViewData.size()))
        return {};
    return m_tableViewData[std::size_t(indexPath.row)];
}

int QRVLicenseLearningDashboardViewController::qk_numberOfRowsInSection(int section) {
    return section == 0 ? int(m_tableViewData.size()) : 0;
}

qreal QRVLicenseLearningDashboardViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    if (const Row* row = dashboardRow(value)) {
        if (row->is<Row::hotTools>())
            return QRVLicenseLearningDashboardShortcutsTableViewCell::cellHeight(value);
        if (row->is<Row::practiceSummary>())
            return QRVLicenseLearningDashboardPracticeSummaryTableViewCell::cellHeight(value);
        if (row->is<Row::dottedLine>())
            return QRVLicenseLearningDashboardDottedLineTableViewCell::cellHeight(value);
        // Every other dashboard row kind, special or plain item, uses the item cell's height.
        return QRVLicenseLearningDashboardItemTableViewCell::cellHeight(value);
    }
    if (const General* row = generalRow(value)) {
        if (row->is<General::promotionAdHeaderCollection>())
            return QRVPromotionAdHeaderBannerCollectionTableViewCell::cellHeight(value);
        // A blank row carries its own height in its value.
        if (const auto* blank = row->as<General::blankSpace>())
            return blank->value;
    }
    return 0;
}

std::unique_ptr<TableViewCell>
QRVLicenseLearningDashboardViewController::qk_cellForRowAt(TableView* tableView, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    // Must stay in step with qk_heightForRowAt: the same row kinds map to the cell types measured
    // there.
    if (const Row* row = dashboardRow(value)) {
        if (row->is<Row::hotTools>())
            return QKTableViewCell::newCell<QRVLicenseLearningDashboardShortcutsTableViewCell>(tableView);
        if (row->is<Row::practiceSummary>())
            return QKTableViewCell::newCell<QRVLicenseLearningDashboardPracticeSummaryTableViewCell>(
                tableView);
        if (row->is<Row::dottedLine>())
            return QKTableViewCell::newCell<QRVLicenseLearningDashboardDottedLineTableViewCell>(tableView);
        return QKTableViewCell::newCell<QRVLicenseLearningDashboardItemTableViewCell>(tableView);
    }
    if (const General* row = generalRow(value)) {
        if (row->is<General::promotionAdHeaderCollection>()) {
            auto carousel =
                QKTableViewCell::newCell<QRVPromotionAdHeaderBannerCollectionTableViewCell>(tableView);
            // Remembered so promotionAdHeaderCell can reach the carousel later.
            _curPromotionAdHeaderCell = carousel.get();
            return carousel;
        }
        if (row->is<General::blankSpace>())
            return QKTableViewCell::newCell<QRVBlankSpaceTableViewCell>(tableView);
    }
    // Rows of no known kind get the base class's cell.
    return QRVBaseTableViewController::qk_cellForRowAt(tableView, indexPath);
}

void QRVLicenseLearningDashboardViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                                            const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    if (const Row* row = dashboardRow(value)) {
        if (row->is<Row::hotTools>()) {
            if (auto* shortcuts = qobject_cast<QRVLicenseLearningDashboardShortcutsTableViewCell*>(cell)) {
                // The delegate and counts are set on every display, since a reused cell may hold
                // stale values.
                shortcuts->setDelegate(this);
                shortcuts->reloadCellContent();
            }
        } else if (const auto* summary = row->as<Row::practiceSummary>()) {
            if (auto* summaryCell =
                    qobject_cast<QRVLicenseLearningDashboardPracticeSummaryTableViewCell*>(cell)) {
                // The cell keeps only a weak reference to the summary item.
                summaryCell->summaryInfo = summary->value;
                summaryCell->reloadCellContent();
            }
        } else if (auto* itemCell = qobject_cast<QRVLicenseLearningDashboardItemTableViewCell*>(cell)) {
            if (const auto* special = row->as<Row::specialQuestion>())
                itemCell->setModel(std::dynamic_pointer_cast<QKModelableProtocol>(special->value));
            else if (const auto* item = row->as<Row::dashboardItem>())
                itemCell->setModel(std::dynamic_pointer_cast<QKModelableProtocol>(item->value));
        }
        return;
    }
    const General* row = generalRow(value);
    if (!row || !row->is<General::promotionAdHeaderCollection>())
        return;
    auto* carousel = qobject_cast<QRVPromotionAdHeaderBannerCollectionTableViewCell*>(cell);
    if (!carousel)
        return;
    carousel->containerViewController = this;
    // The carousel shows what it has at once, then reloads again when the ads arrive, provided it
    // still exists.
    carousel->qkcv_reloadData(true);
    QRVPromotionAdManager::shared().getPromotionAds([kept = QPointer(carousel)](const auto&) {
        if (kept)
            kept->qkcv_reloadData(true);
    });
}

void QRVLicenseLearningDashboardViewController::qk_handleDidSeletecRowAt(TableView*,
                                                                         const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const Row* row = dashboardRow(value);
    // Only dashboard rows react to taps; the carousel row is ignored.
    if (!row)
        return;
    if (const auto* summary = row->as<Row::practiceSummary>()) {
        // Each branch opens learning for the item's own licence: the summary with no question
        // type, the special item in its own mode with its question type, and a plain item in
        // normal mode with its type.
        if (summary->value)
            showInterstitialThenLearning(UsingMode::learningNormal, summary->value->licenseBelong,
                                         std::nullopt);
    } else if (const auto* special = row->as<Row::specialQuestion>()) {
        if (special->value)
            showInterstitialThenLearning(UsingMode::learningSpecialQuestion, special->value->licenseBelong,
                                         special->value->questionType);
    } else if (const auto* item = row->as<Row::dashboardItem>()) {
        if (item->value)
            showInterstitialThenLearning(UsingMode::learningNormal, item->value->licenseBelong,
                                         item->value->questionType);
    }
}
