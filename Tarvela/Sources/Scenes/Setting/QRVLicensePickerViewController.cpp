/*
 * Shows the licence classes as three grouped sections of QRVCellHelperLicenseSetting rows and
 * marks the class stored in the configuration. Tapping a row stores that class in the database,
 * the analytics and the feedback attributes, then reloads the table and the footer. Each cell
 * about to be shown reads the stored class again to set its check mark. loadView puts a footer
 * with a confirm button under the base table view, and the footer stays hidden until a class is
 * stored. On first run, confirm replaces the window's root with the tab bar; otherwise back and
 * confirm both close the scene.
 */
#include "Scenes/Setting/QRVLicensePickerViewController.h"

#include "Common/QRVAnalyticManager.h"
#include "Common/QRVCellHelperLicenseSetting.h"
#include "Common/QRVColor.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Managers/QKUserFeedbackManagerV2.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Extensions/QKViewControllerExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "Scenes/Setting/QRVBackBarButton.h"
#include "Scenes/Setting/QRVCheckMarkView.h"
#include "Scenes/Setting/QRVLicensePickerLicenseItemTableViewCell.h"

#include <QVBoxLayout>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using Row = QRVCellHelperLicenseSetting;

namespace {

// Storyboard identifier of the main tab bar, looked up only when confirm is tapped on first run.
const QString kTabBarIdentifier = QStringLiteral("QRVTabBarViewController");
// The footer's bottom constant while no class is stored (the footer is hidden then).
constexpr qreal kFooterHiddenBottom = 50;
constexpr int kFooterButtonHeight = 50;

// Returns null unless the any holds a QRVCellHelperLicenseSetting whose case is license. Every
// table callback here uses it to tell licence rows from anything else.
const QRVLicenseType* licenseOf(const std::any& value) {
    const auto* row = std::any_cast<Row>(&value);
    const auto* license = row ? row->as<Row::license>() : nullptr;
    // The pointer points into the any, so each caller keeps the row value in a local for as long
    // as it uses the result.
    return license ? &license->value : nullptr;
}

} // namespace

// Titles pair with the sections of qk_prepareTableViewData by index: the first goes with A1 to A4,
// the second with B1 and B2, the third with C to F.
QRVLicensePickerViewController::QRVLicensePickerViewController(QObject* parent)
    : QRVBaseTableViewController(TableView::Style::Grouped, parent),
      m_tableViewHeaderTitles{QStringLiteral("Mô tô"), QStringLiteral("Ô tô"), QStringLiteral("Khác")} {}

QRVLicensePickerViewController::~QRVLicensePickerViewController() = default;

std::unique_ptr<QWidget> QRVLicensePickerViewController::loadView() {
    // The footer is appended to the base view's layout, so the base view must already have one.
    std::unique_ptr<QWidget> view = QRVBaseTableViewController::loadView();

    auto* footer = new QWidget(view.get());
    footer->setObjectName(QStringLiteral("viewFooterContainer"));
    auto* footerLayout = new QVBoxLayout(footer);
    // The home indicator of a notched phone sits over the bottom edge.
    footerLayout->setContentsMargins(16, 10, 16, 10 + int(QKGUIManager::safeAreaAdditionalInset().bottom()));
    auto* button = new platform::ui::Button(QStringLiteral("Xác nhận"), footer);
    button->setObjectName(QStringLiteral("btnFooterCenter"));
    button->setFont(QKFontExtensions::font_SystemSemiBold(17));
    button->setFixedHeight(kFooterButtonHeight);
    button->setStyleSheet(QStringLiteral("border: none;"));
    platform::ui::setBackgroundColor(button, QRVColor::appBlue());
    platform::ui::setTextColor(button, QColor(Qt::white));
    QKViewExtensions::makeRoundCorner(button, 12);
    footerLayout->addWidget(button);
    view->layout()->addWidget(footer);
    connect(button, &platform::ui::Button::touchUpInside, this,
            &QRVLicensePickerViewController::btnBottomCenterTouchUpInside);

    m_viewFooterContainer = footer;
    m_btnFooterCenter = button;
    // Kept so updateFooterView can switch its constant between 0 and kFooterHiddenBottom.
    m_constraintViewFooterBot =
        QKLayoutConstraint::make(view.get(), footer, QKLayoutConstraint::Attribute::notAnAttribute,
                                 view.get(), QKLayoutConstraint::Attribute::notAnAttribute, 0);
    return view;
}

void QRVLicensePickerViewController::viewDidLoad() {
    QRVBaseTableViewController::viewDidLoad();
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->navigationBar()->setPrefersLargeTitles(true);
    // The footer state is set before the first reload, so a first run with nothing stored opens
    // without a confirm button.
    updateFooterView();
    qk_reloadData(true);
}

void QRVLicensePickerViewController::setUpUIOnViewDidLoad() {
    setTitle(QStringLiteral("Chọn loại GPLX"));
    // On first run the left items are emptied, which leaves no way back out of the picker.
    if (m_isFirstTime) {
        navigationItem()->setLeftBarButtonItems({});
        return;
    }
    auto* back = new QRVBackBarButton;
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVLicensePickerViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
}

std::optional<platform::ui::Color> QRVLicensePickerViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_GroupedBackground();
}

void QRVLicensePickerViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVLicensePickerViewController::qk_prepareTableViewData() {
    // Wraps each class in a license row, so every row in the table is a licence row.
    const auto rows = [](std::initializer_list<QRVLicenseType::Value> licenses) {
        std::vector<std::any> section;
        for (QRVLicenseType::Value license : licenses)
            section.emplace_back(Row(Row::license{license}));
        return section;
    };
    m_tableViewData = {
        rows(
            {QRVLicenseType::motoA1, QRVLicenseType::motoA2, QRVLicenseType::motoA3, QRVLicenseType::motoA4}),
        rows({QRVLicenseType::otoB1, QRVLicenseType::otoB2}),
        rows({QRVLicenseType::otoC, QRVLicenseType::otoD, QRVLicenseType::otoE, QRVLicenseType::otoF}),
    };
}

std::any QRVLicensePickerViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // Out-of-range paths give an empty any, which licenseOf rejects, so they get height 0 and the
    // base cell.
    if (indexPath.section < 0 || indexPath.section >= qk_numberOfSections() || indexPath.row < 0 ||
        indexPath.row >= qk_numberOfRowsInSection(indexPath.section))
        return {};
    return m_tableViewData[indexPath.section][indexPath.row];
}

int QRVLicensePickerViewController::qk_numberOfSections() {
    return int(m_tableViewData.size());
}

int QRVLicensePickerViewController::qk_numberOfRowsInSection(int section) {
    // A section out of range has no rows instead of indexing past the vector.
    return section >= 0 && section < qk_numberOfSections() ? int(m_tableViewData[section].size()) : 0;
}

qreal QRVLicensePickerViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    // Licence rows take the cell's fixed 70-point height; anything else collapses to 0.
    return licenseOf(value) ? QRVLicensePickerLicenseItemTableViewCell::cellHeight(value) : 0;
}

std::unique_ptr<TableViewCell> QRVLicensePickerViewController::qk_cellForRowAt(TableView* tableView,
                                                                               const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    if (licenseOf(value))
        return QKTableViewCell::newCell<QRVLicensePickerLicenseItemTableViewCell>(tableView);
    // Only reached for values that are not licence rows.
    return QRVBaseTableViewController::qk_cellForRowAt(tableView, indexPath);
}

void QRVLicensePickerViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                                 const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const QRVLicenseType* license = licenseOf(value);
    auto* licenseCell = qobject_cast<QRVLicensePickerLicenseItemTableViewCell*>(cell);
    if (!license || !licenseCell)
        return;
    // Setting the licence directly rather than through setModelValue lets this method run the
    // cell's reload once, before the check state is known.
    licenseCell->setLicense(*license);
    licenseCell->reloadCellContent();
    // The stored class is read again for every cell. After storeLicense reloads, the new choice is
    // checked and the previous one is cleared.
    const std::optional<QRVLicenseType> stored = QRVConfigurationManager::licenseIsLearning();
    licenseCell->setIsChecked(stored && *stored == *license);
    // The reload above ran with the cell's old checked flag, so the check mark is set again from
    // the new one.
    licenseCell->imgChecked()->setHidden(!licenseCell->isChecked());
}

void QRVLicensePickerViewController::qk_handleDidSeletecRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    if (const QRVLicenseType* license = licenseOf(value))
        storeLicense(*license);
}

QString QRVLicensePickerViewController::titleForHeader(TableView*, int section) {
    // Sections past the three titles get an empty title.
    return section < m_tableViewHeaderTitles.size() ? m_tableViewHeaderTitles.at(section) : QString();
}

void QRVLicensePickerViewController::btnBackTouchUpInside() {
    closeScene();
}

void QRVLicensePickerViewController::btnBottomCenterTouchUpInside() {
    // When the picker was opened from the settings, confirm only closes it, like back.
    if (!m_isFirstTime) {
        closeScene();
        return;
    }
    // The tab bar comes from a later part of the app; until it is registered nothing opens.
    if (auto tabBar =
            QRVStoryboard(QRVStoryboard::main).storyboard().instantiateViewController(kTabBarIdentifier))
        QKViewControllerExtensions::presentViewControllerAsRoot(this, std::move(tabBar), true);
}

void QRVLicensePickerViewController::updateFooterView() {
    // Example: with nothing stored, the constant becomes 50 and the footer is hidden; after the
    // first tap it becomes 0 and the footer shows.
    const bool stored = QRVConfigurationManager::licenseIsLearning().has_value();
    // Both members are QPointers, so this does nothing harmful before loadView has created them or
    // after the widgets are gone.
    if (m_constraintViewFooterBot)
        m_constraintViewFooterBot->setConstant(stored ? 0 : kFooterHiddenBottom);
    if (m_viewFooterContainer)
        m_viewFooterContainer->setHidden(!stored);
}

void QRVLicensePickerViewController::storeLicense(QRVLicenseType license) {
    // The class is stored as its raw value under the licenseIsLearning configuration type.
    QRVDatabaseManager::shared().setConfiguration(
        QRVConfiguration(license.rawValue(), QRVConfiguration::ConfigurationType::licenseIsLearning, true));
    QRVAnalyticManager::setLicenseType(license);
    // Feedback records carry the class being learned; the launch sets it, a new choice must follow.
    QVariantMap attributes = QKUserFeedbackManagerV2::extraAttributes.value_or(QVariantMap());
    attributes.insert(QStringLiteral("licenseType"), license.shortName());
    QKUserFeedbackManagerV2::extraAttributes = attributes;
    // The reload comes first so the check marks move; then the footer shows now that a class is
    // stored.
    qk_reloadData(true);
    updateFooterView();
}
