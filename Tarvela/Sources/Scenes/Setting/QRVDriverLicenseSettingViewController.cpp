/*
 * Drives a grouped settings table from three parallel vectors filled by qk_prepareTableViewData.
 * The first holds sections of QRVCellHelperSettingScense rows wrapped in std::any; the other two
 * hold header and footer titles indexed by section. Each table callback (height, cell creation,
 * will-display, selection) fetches its row through qk_tableViewDataAt, unwraps it with rowOf, and
 * branches on the row kind. Choosing a grading mode stores it and reloads. Choosing the licence
 * opens the picker on a later main-queue turn. Clearing data runs interstitial, then alert, then
 * answer, and each step is guarded by a QPointer, so a destroyed screen ends the chain.
 */
#include "Scenes/Setting/QRVDriverLicenseSettingViewController.h"

#include "Common/QRVCellHelperSettingScense.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Managers/QRVGAIEventName.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/UrlOpener.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Foundation/QKDispatchQueue.h"
#include "Scenes/Setting/QRVBackBarButton.h"
#include "Scenes/Setting/QRVDriverLicenseSettingExamEvaluationModeTableViewCell.h"
#include "Scenes/Setting/QRVDriverLicenseSettingLicenseTableViewCell.h"
#include "Scenes/Setting/QRVLicensePickerViewController.h"
#include "Scenes/Setting/QRVSettingHapticFeedbackTableViewCell.h"
#include "Scenes/Setting/QRVSettingThemeModeTableViewCell.h"

#include <QPointer>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using Row = QRVCellHelperSettingScense;

namespace {

// These are the identifiers of the two alert buttons; handleClearDataAnswer acts on
// kDestroyIdentify alone.
const QString kCancelIdentify = QStringLiteral("cancel");
const QString kDestroyIdentify = QStringLiteral("destroy");

// The theme and haptic rows take their heights from these constants instead of asking their cell
// classes.
constexpr qreal kThemeRowHeight = 36;
constexpr qreal kHapticRowHeight = 44;

// The footer reflects the stored mode read when the data is prepared, so it changes only when the
// data is prepared again.
QString evaluationModeFooter(QRVExamEvaluationMode mode) {
    if (mode == QRVExamEvaluationMode::instantChooseAnswer)
        return QStringLiteral(
            "Ứng dụng sẽ chấm điểm ngay từng câu hỏi sau khi bạn chọn đáp án. Chế độ này phù "
            "hợp khi bạn cần ôn lại lướt nhanh các câu hỏi trước ngày thi thật.");
    return QStringLiteral("Ứng dụng sẽ chấm điểm và hiển thị kết quả sau khi bạn nộp bài thi. Chế độ này mô "
                          "phỏng sát nhất với bài thi thực tế và phù hợp để luyện tập thi thử.");
}

// Returns null when the value is empty, as for an out-of-range index, or holds another type. Every
// caller treats null as "no row".
const Row* rowOf(const std::any& value) {
    return std::any_cast<Row>(&value);
}

} // namespace

QRVDriverLicenseSettingViewController::QRVDriverLicenseSettingViewController(QObject* parent)
    : QRVBaseTableViewController(TableView::Style::Grouped, parent) {}

QRVDriverLicenseSettingViewController::~QRVDriverLicenseSettingViewController() = default;

void QRVDriverLicenseSettingViewController::viewDidLoad() {
    QRVBaseTableViewController::viewDidLoad();
    // Large titles are asked for only when the screen sits in a navigation controller.
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->navigationBar()->setPrefersLargeTitles(true);
}

void QRVDriverLicenseSettingViewController::viewWillAppear(bool animated) {
    QRVBaseTableViewController::viewWillAppear(animated);
    // The licence picker may have changed the class since the last appearance.
    qk_reloadData(true);
}

void QRVDriverLicenseSettingViewController::setUpUIOnViewDidLoad() {
    setTitle(QStringLiteral("Cài đặt"));
    tableView()->setContentInset(QMarginsF(0, 0, 0, 0));
    // The tap is connected with this controller as context, so Qt drops the connection if the
    // controller is destroyed.
    auto* back = new QRVBackBarButton;
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVDriverLicenseSettingViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
}

std::optional<platform::ui::Color> QRVDriverLicenseSettingViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_GroupedBackground();
}

void QRVDriverLicenseSettingViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        // The bar stays visible and does not hide on swipe, which matches the configuration
        // openLicensePicker gives the picker.
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVDriverLicenseSettingViewController::qk_prepareTableViewData() {
    const QRVExamEvaluationMode mode = QRVConfigurationManager::examEvaluationMode();
    // The table has six sections of one row each, except section 1, which holds two mode rows:
    // after-submit first, then instant. Header and footer titles are looked up by the same section
    // index, so all three vectors must keep the same length and order.
    m_tableViewData = {
        {Row(Row::license{QRVConfigurationManager::licenseIsLearning()})},
        {Row(Row::examEvaluationMode{QRVExamEvaluationMode::afterSubmitExam}),
         Row(Row::examEvaluationMode{QRVExamEvaluationMode::instantChooseAnswer})},
        {Row(Row::settingTheme{})},
        {Row(Row::settingHapticFeedback{})},
        {Row(Row::closureItem{QKClosureSmallItemTableViewCell::CellType::clearData})},
        {Row(Row::closureItem{QKClosureSmallItemTableViewCell::CellType::appSettings})},
    };
    // Each entry is the header of the section at the same index. For example, section 1 gets "Chế
    // độ chấm điểm bài thi".
    m_tableViewHeaderTitles = {QStringLiteral("Loại GPLX - Bằng lái"),
                               QStringLiteral("Chế độ chấm điểm bài thi"), QStringLiteral("Giao diện"),
                               QStringLiteral("Rung phản hồi"), QStringLiteral("Dữ liệu"), kAppSettingsHeader};
    // A nullopt entry shows as an empty footer through titleForFooter.
    m_tableViewFooterTitles = {std::nullopt, evaluationModeFooter(mode), std::nullopt, std::nullopt,
                               QStringLiteral("Xoá tất cả dữ liệu lịch sử ôn tập và làm bài thi thử."),
                               kAppSettingsFooter};
}

std::any QRVDriverLicenseSettingViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // Out-of-range indices return an empty std::any instead of indexing past the vectors. For
    // example, section 1, row 2 is rejected because that section has only two rows.
    if (indexPath.section < 0 || indexPath.section >= qk_numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= qk_numberOfRowsInSection(indexPath.section))
        return {};
    return m_tableViewData[indexPath.section][indexPath.row];
}

int QRVDriverLicenseSettingViewController::qk_numberOfSections() {
    return int(m_tableViewData.size());
}

int QRVDriverLicenseSettingViewController::qk_numberOfRowsInSection(int section) {
    // A negative or too-large section reports zero rows.
    return section >= 0 && section < qk_numberOfSections() ? int(m_tableViewData[section].size()) : 0;
}

qreal QRVDriverLicenseSettingViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const Row* row = rowOf(value);
    if (!row)
        return 0;
    // Heights for the licence, mode and closure rows come from each cell class's cellHeight. An
    // unknown kind or a missing row gets 0.
    if (row->is<Row::license>())
        return QRVDriverLicenseSettingLicenseTableViewCell::cellHeight(value);
    if (row->is<Row::examEvaluationMode>())
        return QRVDriverLicenseSettingExamEvaluationModeTableViewCell::cellHeight(value);
    if (row->is<Row::closureItem>())
        return QKClosureSmallItemTableViewCell::cellHeight(value);
    if (row->is<Row::settingTheme>())
        return kThemeRowHeight;
    if (row->is<Row::settingHapticFeedback>())
        return kHapticRowHeight;
    return 0;
}

std::unique_ptr<TableViewCell>
QRVDriverLicenseSettingViewController::qk_cellForRowAt(TableView* tableView, const IndexPath& indexPath) {
    // A missing row, or a kind not matched below, falls back to the base controller's cell.
    const std::any value = qk_tableViewDataAt(indexPath);
    const Row* row = rowOf(value);
    if (!row)
        return QRVBaseTableViewController::qk_cellForRowAt(tableView, indexPath);
    if (row->is<Row::license>())
        return QKTableViewCell::newCell<QRVDriverLicenseSettingLicenseTableViewCell>(tableView);
    if (row->is<Row::examEvaluationMode>())
        return QKTableViewCell::newCell<QRVDriverLicenseSettingExamEvaluationModeTableViewCell>(tableView);
    if (row->is<Row::closureItem>())
        return QKTableViewCell::newCell<QKClosureSmallItemTableViewCell>(tableView);
    if (row->is<Row::settingTheme>())
        return QKTableViewCell::newCell<QRVSettingThemeModeTableViewCell>(tableView);
    if (row->is<Row::settingHapticFeedback>())
        return QKTableViewCell::newCell<QRVSettingHapticFeedbackTableViewCell>(tableView);
    return QRVBaseTableViewController::qk_cellForRowAt(tableView, indexPath);
}

void QRVDriverLicenseSettingViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                                        const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const Row* row = rowOf(value);
    if (!row)
        return;
    // Each cell is cast with qobject_cast, so a cell of another class at this index is left
    // untouched. Theme and haptic rows get nothing set here.
    if (const auto* license = row->as<Row::license>()) {
        if (auto* licenseCell = qobject_cast<QRVDriverLicenseSettingLicenseTableViewCell*>(cell)) {
            licenseCell->setLicense(license->value);
            licenseCell->reloadCellContent();
        }
    } else if (const auto* mode = row->as<Row::examEvaluationMode>()) {
        if (auto* modeCell = qobject_cast<QRVDriverLicenseSettingExamEvaluationModeTableViewCell*>(cell)) {
            modeCell->setEvaluationMode(mode->value);
            modeCell->reloadCellContent();
        }
    } else if (const auto* item = row->as<Row::closureItem>()) {
        if (auto* itemCell = qobject_cast<QKClosureSmallItemTableViewCell*>(cell)) {
            itemCell->setCellType(item->value);
            itemCell->reloadCellContent();
        }
    }
}

void QRVDriverLicenseSettingViewController::qk_handleDidSeletecRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const Row* row = rowOf(value);
    if (!row)
        return;
    if (row->is<Row::license>()) {
        // Opening the picker is deferred to a later main-queue turn, and the QPointer skips it if
        // the controller is gone by then. The analytics event below is logged right away, before
        // the picker opens.
        QKDispatchQueue::qk_mainAsync([screen = QPointer(this)] {
            if (screen)
                screen->openLicensePicker();
        });
        // The event is logged only when shared cloud services exist and the event resolves to a
        // name.
        if (platform::cloud::CloudServices* services = platform::cloud::CloudServices::shared())
            if (const std::optional<QString> name =
                    QRVGAIEventName(QRVGAIEventName::tapSettingLicense).eventName())
                services->analytics().logEvent(*name);
    } else if (const auto* mode = row->as<Row::examEvaluationMode>()) {
        // The mode is stored before the reload, so the reload moves the check and the footer text
        // picks up the new mode.
        QRVConfigurationManager::setExamEvaluationMode(mode->value);
        qk_reloadData(true);
    } else if (const auto* item = row->as<Row::closureItem>()) {
        // Other closure item types do nothing on selection.
        if (item->value == QKClosureSmallItemTableViewCell::CellType::clearData)
            requestClearData();
        else if (item->value == QKClosureSmallItemTableViewCell::CellType::appSettings)
            platform::ui::UrlOpener::open(QUrl(platform::ui::Application::OpenSettingsURLString),
                                          platform::ui::UrlOpener::Origin::Program);
    }
}

QString QRVDriverLicenseSettingViewController::titleForHeader(TableView*, int section) {
    // Out-of-range sections and nullopt entries both give an empty title.
    if (section < 0 || section >= int(m_tableViewHeaderTitles.size()))
        return {};
    return m_tableViewHeaderTitles[section].value_or(QString());
}

QString QRVDriverLicenseSettingViewController::titleForFooter(TableView*, int section) {
    if (section < 0 || section >= int(m_tableViewFooterTitles.size()))
        return {};
    return m_tableViewFooterTitles[section].value_or(QString());
}

void QRVDriverLicenseSettingViewController::btnBackTouchUpInside() {
    closeScene();
}

void QRVDriverLicenseSettingViewController::requestClearData() {
    // Whatever the ad does, the confirmation follows, unless the screen went away meanwhile.
    QKAdManager::showInterstitialAd(true, false, false, QKAdAccount::settingsInterstitialAdUnitID, this,
                                    nullptr, [screen = QPointer(this)](bool) {
                                        if (screen)
                                            screen->showClearDataConfirmation();
                                    });
}

void QRVDriverLicenseSettingViewController::showClearDataConfirmation() {
    using Style = platform::ui::AlertAction::Style;
    // The callback holds only a QPointer, so an answer arriving after the controller is destroyed
    // is dropped.
    auto alert = QRVGUIManager::alert_v2(kClearDataTitle, kClearDataMessage,
                                         {{QStringLiteral("Thoát"), kCancelIdentify, Style::Cancel},
                                          {QStringLiteral("Xoá"), kDestroyIdentify, Style::Destructive}},
                                         [screen = QPointer(this)](const QKAlertV2Button& button) {
                                             if (screen)
                                                 screen->handleClearDataAnswer(button.identify);
                                         });
    present(std::move(alert), true);
}

void QRVDriverLicenseSettingViewController::handleClearDataAnswer(const QString& identify) {
    // Any identifier other than destroy, including cancel, leaves the history untouched.
    if (identify != kDestroyIdentify)
        return;
    // The settings (licence, grading mode, counters, style, haptics) stay; only the history goes.
    if (QRVDatabaseManager::shared().clearAllHistory())
        QRVGUIManager::showIndicatorSuccess(kClearDataSucceeded);
    else
        QRVGUIManager::showIndicatorError(kClearDataFailed);
    // The overlay keeps its text up for its reading time before it goes.
    QRVGUIManager::hideIndicator();
}

void QRVDriverLicenseSettingViewController::openLicensePicker() {
    // The picker is built from the setting storyboard; if that fails, the tap does nothing.
    auto picker = QKViewController::qk_instantiateFrom<QRVLicensePickerViewController>(
        QRVStoryboard(QRVStoryboard::setting));
    if (!picker)
        return;
    picker->setIsFirstTime(false);
    picker->setHidesBottomBarWhenPushed(true);
    // The picker is embedded in a navigation controller and presented from this screen full
    // screen. Its bar stays visible and does not hide on swipe.
    auto configuration = std::make_shared<QRVPresentingConfiguration>(
        QKCommonPresentingSource::navigationEmbedded, this, std::nullopt);
    configuration->setModalPresentationStyle(platform::ui::ModalPresentationStyle::FullScreen);
    configuration->setHiddenNavBar(false);
    configuration->setHidesBarsOnSwipe(false);
    QRVGUIManager::showViewController(std::move(picker), configuration);
}
