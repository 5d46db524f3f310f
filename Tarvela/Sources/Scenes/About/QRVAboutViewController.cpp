/*
 * Runs the About screen as a grouped table. `qk_prepareTableViewData` builds the sections as
 * `std::any` values that wrap a big or a small item type. Every table callback reads a row through
 * `qk_tableViewDataAt` and branches on which item type it unwraps. Selecting a row opens a web
 * page, another screen, a share sheet or a confirmation alert. The data is rebuilt on each
 * appearance so that sign-in state shows, and a long press asks for an access code before showing
 * diagnostic tokens.
 */
#include "Scenes/About/QRVAboutViewController.h"

#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVCellHelperSettingScense.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoreLinks.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/Cell/QKClosureBigItemTableViewCell.h"
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"
#include "Data/QRVConfigurationManager.h"
#include "Managers/QKUserFeedbackManagerV2.h"
#include "Managers/QRVAuthenticationManager.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVGAIEventName.h"
#include "Managers/QRVNotificationManager.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/ActivityViewController.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/TableViewCell.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "Scenes/About/QRVAppShareActivityDataProvider.h"
#include "Scenes/About/QRVDiagnosticsAccessCode.h"
#include "Scenes/Ads/KVNRewardAdOptInIntroViewController.h"
#include "Scenes/Feedback/QKUserFeedbackFormViewController.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using BigItem = QKClosureBigItemTableViewCellType;
using SmallItem = QKClosureSmallItemTableViewCell::CellType;
using General = QRVCellHelperGeneral;
using Setting = QRVCellHelperSettingScense;

namespace {

const QString kTrafficFineLookUpPath = QStringLiteral("/tra_cuu_phat_nguoi");
const QString kSupportPath = QStringLiteral("/privacyandterms/tarvela-support.html");
const QString kTermsOfUsePath = QStringLiteral("/privacyandterms/tarvela-terms-of-use.html");
const QString kPrivacyPolicyPath = QStringLiteral("/privacyandterms/tarvela-privacy-policy.html");
// The maker's community group on the social network.
const QString kFacebookGroupID = QStringLiteral("tarvela.community");

const QString kCancelIdentify = QStringLiteral("cancel");
const QString kDestroyIdentify = QStringLiteral("destroy");

const QString kAdminMaster = QStringLiteral("QRVAdminMasterViewController");
const QString kNotificationList = QStringLiteral("QRVNotificationViewController");

constexpr qreal kBottomInset = 15;
constexpr qreal kFirstSectionGap = 16;
constexpr qreal kSectionGap = 24;

// The item is wrapped in the same helper type that `bigItemOf` unwraps, so the two must change
// together.
std::any bigRow(BigItem type) {
    return General(General::closureBigItem{type});
}

// The counterpart of `smallItemOf`; each small row is wrapped in the settings helper type.
std::any smallRow(SmallItem type) {
    return Setting(Setting::closureItem{type});
}

// Gives nullopt for an empty `any`, for another wrapped type, or for a helper holding another
// case. Out-of-range rows therefore fall through every branch.
std::optional<BigItem> bigItemOf(const std::any& value) {
    if (const auto* row = std::any_cast<General>(&value))
        if (const auto* item = row->as<General::closureBigItem>())
            return item->value;
    return std::nullopt;
}

std::optional<SmallItem> smallItemOf(const std::any& value) {
    if (const auto* row = std::any_cast<Setting>(&value))
        if (const auto* item = row->as<Setting::closureItem>())
            return item->value;
    return std::nullopt;
}

} // namespace

QRVAboutViewController::QRVAboutViewController(QObject* parent)
    : QRVBaseTableViewController(TableView::Style::Grouped, parent) {}

QRVAboutViewController::~QRVAboutViewController() = default;

QUrl QRVAboutViewController::makerWebPage(const QString& path) {
    return QRVStoreLinks::makerWebPage(path);
}

// An empty application version gives nullopt, and the last header then shows no title.
std::optional<QString> QRVAboutViewController::shortVersionString() {
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        return std::nullopt;
    return version;
}

// Only values that exist get a line. The token line comes last and has no trailing newline, and
// the result is empty when nothing is known.
QString QRVAboutViewController::diagnosticsText() {
    QString text;
    if (const auto license = QRVConfigurationManager::licenseIsLearning())
        text += QStringLiteral("LICENSE: ") + license->shortName() + QLatin1Char('\n');
    const QRVNotificationManager& notifications = QRVNotificationManager::shared();
    if (const auto& token = notifications.currentAPNSToken())
        text += QStringLiteral("APNSToken: ") + *token + QLatin1Char('\n');
    if (const auto& token = notifications.currentFCMToken())
        text += QStringLiteral("FCMToken: ") + *token;
    return text;
}

// MARK: - Life cycle

void QRVAboutViewController::setUpUIOnViewDidLoad() {
    setTitle(QStringLiteral("Thông tin"));
    tableView()->setContentInset(QMarginsF(0, 0, 0, kBottomInset));
    navigationItem()->setRightBarButtonItem(platform::ui::BarButtonItem::titled(
        QStringLiteral("Thông báo"), [this] { btnNotificationTouchUpInside(); }));
    // The recognizer is parented to the view, and only its `Began` state leads to the diagnostics
    // alert.
    auto* longPress = new platform::ui::LongPressGestureRecognizer(view());
    connect(longPress, &platform::ui::GestureRecognizer::stateChanged, this,
            &QRVAboutViewController::handleLongTapGesture);
}

void QRVAboutViewController::setUpHeaderFooterBarsStatus() {
    // Without a navigation controller, the bars are left as they are.
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
        navigation->navigationBar()->setPrefersLargeTitles(true);
    }
}

std::optional<platform::ui::Color> QRVAboutViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_GroupedBackground();
}

void QRVAboutViewController::viewWillAppear(bool animated) {
    QRVBaseTableViewController::viewWillAppear(animated);
    // A sign-in or sign-out made elsewhere shows on the next appearance.
    qk_reloadData(true);
}

// MARK: - Table

void QRVAboutViewController::qk_prepareTableViewData() {
    // Section 0 holds the two big rows and each later section holds small rows. There are five
    // fixed sections, then the account section, which depends on sign-in, then the optional admin
    // section.
    std::vector<std::vector<std::any>> data = {
        {bigRow(BigItem::trafficFineLookUp), bigRow(BigItem::guide3Steps)},
        {smallRow(SmallItem::adsExplanation)},
        {smallRow(SmallItem::share), smallRow(SmallItem::feedback)},
        {smallRow(SmallItem::facebookGroup), smallRow(SmallItem::advertisingContact)},
        {smallRow(SmallItem::termsOfUse), smallRow(SmallItem::privacyPolicy)},
    };
    if (QRVUser::isSignedIn())
        data.push_back({smallRow(SmallItem::accountDeleteRequest), smallRow(SmallItem::signOut)});
    else
        data.push_back({smallRow(SmallItem::signIn)});
    // Independent of the name rule: an administrator without a usable name sees both entries.
    if (QRVUser::isAdministrator(QRVUser::currentUser()))
        data.push_back({smallRow(SmallItem::adminMaster)});
    // An empty last section is always added. `titleForHeader` puts the version only on the last
    // section, so the version sits below every row. A signed-in administrator ends with 8 sections
    // and a signed-out user with 7.
    data.push_back({});
    m_tableViewData = std::move(data);
}

std::any QRVAboutViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // Any index outside the built data gives an empty `any` rather than reaching into the vectors.
    if (indexPath.section < 0 || indexPath.section >= qk_numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= qk_numberOfRowsInSection(indexPath.section))
        return {};
    return m_tableViewData[size_t(indexPath.section)][size_t(indexPath.row)];
}

int QRVAboutViewController::qk_numberOfSections() {
    return int(m_tableViewData.size());
}

int QRVAboutViewController::qk_numberOfRowsInSection(int section) {
    return section >= 0 && section < qk_numberOfSections() ? int(m_tableViewData[size_t(section)].size()) : 0;
}

qreal QRVAboutViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    if (bigItemOf(value))
        return QKClosureBigItemTableViewCell::cellHeight(value);
    if (smallItemOf(value))
        return QKClosureSmallItemTableViewCell::cellHeight(value);
    // Rows that unwrap to neither item type get no height.
    return 0;
}

std::unique_ptr<TableViewCell> QRVAboutViewController::qk_cellForRowAt(TableView* tableView,
                                                                       const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    // Only the cell class is chosen here; its content is set in `qk_updateUIOnWillDisplayFor`.
    if (bigItemOf(value))
        return QKTableViewCell::newCell<QKClosureBigItemTableViewCell>(tableView);
    if (smallItemOf(value))
        return QKTableViewCell::newCell<QKClosureSmallItemTableViewCell>(tableView);
    // The base class supplies the cell for any row without a known item.
    return QRVBaseTableViewController::qk_cellForRowAt(tableView, indexPath);
}

void QRVAboutViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                         const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    if (const auto big = bigItemOf(value)) {
        // The cast guards against a cell of the other class; such a cell is left unconfigured.
        if (auto* bigCell = qobject_cast<QKClosureBigItemTableViewCell*>(cell)) {
            // The type is set before the reload so that the cell draws this row's item and not the
            // one it was last used for.
            bigCell->setCellType(*big);
            bigCell->reloadCellContent();
        }
    } else if (const auto small = smallItemOf(value)) {
        if (auto* smallCell = qobject_cast<QKClosureSmallItemTableViewCell*>(cell)) {
            smallCell->setCellType(*small);
            smallCell->reloadCellContent();
        }
    }
}

QString QRVAboutViewController::titleForHeader(TableView*, int section) {
    // Only the last section, which is the empty one added at the end, can have a title.
    if (section != qk_numberOfSections() - 1)
        return QString();
    const auto version = shortVersionString();
    return version ? QStringLiteral("Phiên bản ") + *version : QString();
}

qreal QRVAboutViewController::heightForHeader(TableView* tableView, int section) {
    // A section showing the version takes its natural height. All other sections are plain gaps:
    // 16 above the first and 24 above the rest, which includes the last one when there is no
    // version.
    if (!titleForHeader(tableView, section).isEmpty())
        return TableView::AutomaticDimension;
    return section == 0 ? kFirstSectionGap : kSectionGap;
}

void QRVAboutViewController::qk_handleDidSeletecRowAt(TableView* tableView, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    if (const auto big = bigItemOf(value)) {
        // Each big item is handled and the function then returns, so small-item handling never
        // sees a big row.
        switch (*big) {
        case BigItem::trafficFineLookUp:
            QRVGUIManager::showExternalBrowserURL(makerWebPage(kTrafficFineLookUpPath));
            break;
        case BigItem::guide3Steps: {
            // The three-step guide opens as a full-screen modal that keeps its navigation bar and
            // does not hide it on swipe.
            auto configuration = std::make_shared<QRVPresentingConfiguration>(
                QKCommonPresentingSource::modalView, this, std::nullopt);
            configuration->setModalPresentationStyle(platform::ui::ModalPresentationStyle::FullScreen);
            configuration->setHiddenNavBar(false);
            configuration->setHidesBarsOnSwipe(false);
            QRVGUIManager::show3BuocOnThi(configuration);
            break;
        }
        }
        return;
    }
    const auto small = smallItemOf(value);
    if (!small)
        return;
    switch (*small) {
    case SmallItem::share:
        // The cell is looked up only when a table view was given.
        share(tableView ? tableView->cellForRow(indexPath) : nullptr);
        break;
    case SmallItem::facebookGroup:
        QRVGUIManager::showFacebookPage(kFacebookGroupID);
        break;
    // The advertising-contact row opens the same support page as `btnEmailContactTouchUpInside`.
    case SmallItem::advertisingContact:
        QRVGUIManager::showExternalBrowserURL(makerWebPage(kSupportPath));
        break;
    case SmallItem::termsOfUse:
        QRVGUIManager::showExternalBrowserURL(makerWebPage(kTermsOfUsePath));
        break;
    case SmallItem::privacyPolicy:
        QRVGUIManager::showExternalBrowserURL(makerWebPage(kPrivacyPolicyPath));
        break;
    case SmallItem::signIn:
        QRVGUIManager::showSignIn(this);
        break;
    case SmallItem::signOut:
        presentSignOutConfirmation();
        break;
    case SmallItem::accountDeleteRequest:
        presentDeletionConfirmation();
        break;
    case SmallItem::adminMaster:
        openAdminMaster();
        break;
    case SmallItem::adsExplanation:
        openAdsExplanation();
        break;
    case SmallItem::feedback:
        openFeedbackForm();
        break;
    // These items are not placed in this screen's data, so selecting them does nothing here.
    case SmallItem::clearData:
    case SmallItem::appSettings:
        break;
    }
}

// MARK: - Actions

void QRVAboutViewController::share(TableViewCell*) {
    // The desktop sheet is never a popover, so it needs no source view.
    present(std::make_unique<platform::ui::ActivityViewController>(
                std::make_shared<QRVAppShareActivityDataProvider>()),
            true);
}

void QRVAboutViewController::presentSignOutConfirmation() {
    using Style = platform::ui::AlertAction::Style;
    // The alert holds the screen only through a `QPointer`. If the screen is gone when a button is
    // handled, the table reload is skipped, but the sign-out and the indicator still happen.
    auto alert =
        QRVGUIManager::alert_v2(kSignOutTitle, std::nullopt,
                                {{QStringLiteral("Để sau"), kCancelIdentify, Style::Cancel},
                                 {QStringLiteral("Đăng xuất"), kDestroyIdentify, Style::Destructive}},
                                [screen = QPointer(this)](const QKAlertV2Button& button) {
                                    // Any button other than the destructive one, including cancel,
                                    // does nothing.
                                    if (button.identify != kDestroyIdentify)
                                        return;
                                    const bool signedOut = QRVAuthenticationManager::shared().signOut();
                                    if (screen)
                                        screen->qk_reloadData(true);
                                    // Success is claimed only when the account service agreed.
                                    if (signedOut)
                                        QRVGUIManager::showIndicatorSuccess(kSignOutSucceeded);
                                    else
                                        QRVGUIManager::showIndicatorError(kFailed);
                                    // The indicator is hidden right after the success or error
                                    // indicator is shown.
                                    QRVGUIManager::hideIndicator();
                                });
    present(std::move(alert), true);
}

void QRVAboutViewController::presentDeletionConfirmation() {
    using Style = platform::ui::AlertAction::Style;
    auto alert =
        QRVGUIManager::alert_v2(kDeleteTitle, kDeleteMessage,
                                {{QStringLiteral("Thoát"), kCancelIdentify, Style::Cancel},
                                 {QStringLiteral("Xoá tài khoản"), kDestroyIdentify, Style::Destructive}},
                                [](const QKAlertV2Button& button) {
                                    // Only the destructive button sends the deletion request. The
                                    // result is reported through the indicators without touching
                                    // this screen, so nothing here depends on it still existing.
                                    if (button.identify != kDestroyIdentify)
                                        return;
                                    QRVDataProviderManager::requestAccountDeletion([](bool success) {
                                        if (success)
                                            QRVGUIManager::showIndicatorSuccess(kDeleteSucceeded);
                                        else
                                            QRVGUIManager::showIndicatorError(kFailed);
                                        QRVGUIManager::hideIndicator();
                                    });
                                });
    present(std::move(alert), true);
}

void QRVAboutViewController::openAdsExplanation() {
    std::unique_ptr<KVNRewardAdOptInIntroViewController> intro =
        qk_instantiateFromNib<KVNRewardAdOptInIntroViewController>();
    // If the intro cannot be made from its nib, nothing is presented.
    if (!intro)
        return;
    // The flag is set before presenting, so the intro is configured when it first shows.
    intro->shouldHideRewardAds = true;
    present(std::move(intro), true);
}

void QRVAboutViewController::openFeedbackForm() {
    QKUserFeedbackManagerV2::shared();
    QKUserFeedbackFormViewController::present(this, std::nullopt,
                                              QKUserFeedbackManagerV2::InvocationType::directly,
                                              QKUserFeedbackManagerV2::ReportType::feedBack, std::nullopt);
    // The tap is logged after the form is presented, and only when cloud services exist and the
    // event has a name.
    if (auto* services = platform::cloud::CloudServices::shared())
        if (const auto name = QRVGAIEventName(QRVGAIEventName::tapSettingFeedback).eventName())
            services->analytics().logEvent(*name);
}

void QRVAboutViewController::openAdminMaster() {
    // The admin screen is created from its storyboard identifier, and a failed lookup returns
    // silently.
    std::unique_ptr<platform::ui::ViewController> admin =
        QRVStoryboard(QRVStoryboard::admin).storyboard().instantiateViewController(kAdminMaster);
    if (!admin)
        return;
    // The screen is pushed inside the current navigation with the bottom bar hidden.
    // `btnNotificationTouchUpInside` follows the same steps for the notification list.
    admin->setHidesBottomBarWhenPushed(true);
    QRVGUIManager::showViewController(std::move(admin),
                                      std::make_shared<QRVPresentingConfiguration>(
                                          QKCommonPresentingSource::navigationEmbedded, this, std::nullopt));
}

void QRVAboutViewController::btnNotificationTouchUpInside() {
    std::unique_ptr<platform::ui::ViewController> list =
        QRVStoryboard(QRVStoryboard::notification).storyboard().instantiateViewController(kNotificationList);
    if (!list)
        return;
    list->setHidesBottomBarWhenPushed(true);
    QRVGUIManager::showViewController(std::move(list),
                                      std::make_shared<QRVPresentingConfiguration>(
                                          QKCommonPresentingSource::navigationEmbedded, this, std::nullopt));
}

void QRVAboutViewController::btnEmailContactTouchUpInside() {
    QRVGUIManager::showExternalBrowserURL(makerWebPage(kSupportPath));
}

// MARK: - Diagnostics

void QRVAboutViewController::handleLongTapGesture(platform::ui::GestureRecognizer::State state) {
    // Acting only on `Began` shows one alert for each hold, whatever states follow.
    if (state == platform::ui::GestureRecognizer::State::Began)
        presentDiagnosticsAlert();
}

void QRVAboutViewController::presentDiagnosticsAlert() {
    auto alert = std::make_unique<platform::ui::AlertController>(QStringLiteral("Tarvela"), std::nullopt,
                                                                 platform::ui::AlertController::Style::Alert);
    // The typed text is kept apart from the field, which goes with the alert before "OK" is handled.
    auto typed = std::make_shared<QString>();
    // The field keeps the shared string current on every edit, so the "OK" handler reads the code
    // without needing the field.
    alert->addTextField([typed](QLineEdit* field) {
        field->setPlaceholderText(QStringLiteral("..."));
        QObject::connect(field, &QLineEdit::textChanged, [typed](const QString& text) { *typed = text; });
    });
    alert->addAction(
        {QStringLiteral("OK"), platform::ui::AlertAction::Style::Default, [typed, screen = QPointer(this)] {
             const std::optional<QString>& code = QRVDiagnosticsAccessCode::value();
             // Nothing is shown when no access code is configured, when the screen is gone, or
             // when the typed text differs from the code.
             if (!screen || !code || *typed != *code)
                 return;
             const QString text = diagnosticsText();
             // `diagnosticsText` is static, so it runs without the screen. The second alert's
             // button copies that same text to the pasteboard.
             screen->present(QRVGUIManager::alert(std::nullopt, text, {QStringLiteral("OK")},
                                                  [text](int) { platform::ui::Pasteboard::setString(text); }),
                             true);
         }});
    present(std::move(alert), true);
}
