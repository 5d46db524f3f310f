/*
 * Shows the random exam and the licence's stored exams in a hand-placed grid. gridGeometry fixes
 * the column count and tile side, tileOrigin places each item, and QKCollectionViewLayout asks
 * this controller for sizes and origins through its delegate. qkcv_prepareData rebuilds the list,
 * and each appearance reloads it so new results show. A selected tile goes to openExam. If a
 * stored result restores, the result screen is pushed; otherwise the exam-taking screen is pushed
 * after an interstitial. Both screens are pushed into this controller's navigation stack.
 */
#include "Scenes/Exam/QRVExamDashboardV2ViewController.h"

#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Base/QKCollectionViewLayout.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "Scenes/Exam/QRVExamDashboardItemV2CollectionViewCell.h"
#include "Scenes/Exam/QRVExamResult.h"
#include "Scenes/Exam/QRVExamResultV2ViewController.h"
#include "Scenes/Exam/QRVExamTakingMasterV2ViewController.h"
#include "Scenes/Setting/QRVBackBarButton.h"

#include <QPointer>

#include <cmath>

using platform::ui::CollectionView;
using platform::ui::IndexPath;
using Tile = QRVExamDashboardItemV2CollectionViewCell;

namespace {

// The title's brand part; a learning licence appends its short name after " - ".
const QString kBrand = QStringLiteral("Feldane");

// Embeds the next screen in this controller's navigation stack.
std::shared_ptr<QRVPresentingConfiguration> pushedFrom(platform::ui::ViewController* from) {
    return std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::navigationEmbedded, from,
                                                        std::nullopt);
}

} // namespace

// side = floor((width - (c-1)·gap - 2·gap) / c). On a 375-wide phone with 3 columns that is
// floor(295 / 3) = 98; on a 768-wide tablet with 4 columns it is floor(668 / 4) = 167. The 2·gap
// is the content inset set in setUpUIOnViewDidLoad.
QRVExamDashboardV2ViewController::GridGeometry
QRVExamDashboardV2ViewController::gridGeometry(qreal screenWidth, bool isIpad) {
    GridGeometry geometry;
    geometry.columns = isIpad ? 4 : 3;
    const int c = geometry.columns;
    geometry.side = std::floor((screenWidth - ((c - 1) * kGridSpacing + 2 * kGridSpacing)) / c);
    return geometry;
}

// The screen width is read only on the first call; later size changes do not alter the grid.
const QRVExamDashboardV2ViewController::GridGeometry& QRVExamDashboardV2ViewController::gridGeometry() {
    static const GridGeometry geometry =
        gridGeometry(QKDeviceExtensions::screenSize().width(), QKDeviceExtensions::isIpad());
    return geometry;
}

// Row-major and relative to the content inset: with side 98, step is 118, so item 4 of 3 columns
// sits at column 1, row 1, giving (118, 118).
QPointF QRVExamDashboardV2ViewController::tileOrigin(int index, const GridGeometry& geometry) {
    const qreal step = geometry.side + kGridSpacing;
    return {step * (index % geometry.columns), step * (index / geometry.columns)};
}

QRVExamDashboardV2ViewController::QRVExamDashboardV2ViewController(QObject* parent)
    : QRVBaseCollectionViewController(parent) {}

QRVExamDashboardV2ViewController::~QRVExamDashboardV2ViewController() = default;

void QRVExamDashboardV2ViewController::setUpUIOnViewDidLoad() {
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    setTitle(license ? kBrand + QStringLiteral(" - ") + license->shortName() : kBrand);
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    auto* back = new QRVBackBarButton;
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVExamDashboardV2ViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));

    CollectionView* collection = collectionView();
    // Without a collection, the title and back button are still set, but no layout is installed.
    if (!collection)
        return;
    // The tile must be registered before qkcv_cellForItemIn dequeues it. The layout's delegate is
    // this controller, so sizes and origins come from the qkcv_ methods below.
    QKCollectionViewCell::registerCellIn<Tile>(collection);
    auto layout = std::make_unique<QKCollectionViewLayout>();
    layout->setDelegate(this);
    collection->setCollectionViewLayout(std::move(layout));
    // This inset is the 2·gap that gridGeometry subtracts from the width.
    collection->setContentInset(QMarginsF(kGridSpacing, kGridSpacing, kGridSpacing, kGridSpacing));
}

std::optional<platform::ui::Color> QRVExamDashboardV2ViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_GroupedBackground();
}

void QRVExamDashboardV2ViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVExamDashboardV2ViewController::setUpUIOnViewWillAppear() {
    // Results stored meanwhile (an exam just taken) show on their tiles.
    qkcv_reloadData(true);
}

// The list is cleared first, so with no learning licence the grid is empty. The random exam is
// built here rather than fetched, carrying only the licence type and the random flag.
void QRVExamDashboardV2ViewController::qkcv_prepareData() {
    m_collectionViewData.clear();
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    if (!license)
        return;
    auto random = std::make_shared<QRVExam>();
    random->licenseType = license->rawValue();
    random->isRandomExam = true;
    m_collectionViewData.push_back(std::move(random));
    for (std::shared_ptr<QRVExam>& exam : QRVDatabaseManager::shared().exams(*license))
        m_collectionViewData.push_back(std::move(exam));
}

int QRVExamDashboardV2ViewController::qkcv_numberOfItemsIn(CollectionView*, int) {
    return int(m_collectionViewData.size());
}

std::any QRVExamDashboardV2ViewController::qkcv_collectionViewDataIn(CollectionView*,
                                                                     const IndexPath& indexPath) {
    // Out-of-range items yield an empty value; the any_cast callers then see no exam.
    if (indexPath.item() < 0 || indexPath.item() >= int(m_collectionViewData.size()))
        return {};
    return m_collectionViewData[std::size_t(indexPath.item())];
}

QSizeF QRVExamDashboardV2ViewController::qkcv_sizeForItemIn(CollectionView* collectionView,
                                                            const IndexPath& indexPath) {
    return Tile::cellSize(qkcv_collectionViewDataIn(collectionView, indexPath));
}

QPointF QRVExamDashboardV2ViewController::qkcv_originForItemIn(CollectionView*, const IndexPath& indexPath) {
    return tileOrigin(indexPath.item(), gridGeometry());
}

std::unique_ptr<platform::ui::CollectionViewCell>
QRVExamDashboardV2ViewController::qkcv_cellForItemIn(CollectionView* collectionView,
                                                     const IndexPath& indexPath) {
    // If no tile can be dequeued, the base class supplies the cell.
    std::unique_ptr<Tile> tile = QKCollectionViewCell::dequeueReusableCellIn<Tile>(collectionView, indexPath);
    if (!tile)
        return QRVBaseCollectionViewController::qkcv_cellForItemIn(collectionView, indexPath);
    tile->examOrderNum = indexPath.item();
    const std::any value = qkcv_collectionViewDataIn(collectionView, indexPath);
    // The pointer form of any_cast returns null rather than throwing when the value is empty or of
    // another type.
    const auto* exam = std::any_cast<std::shared_ptr<QRVExam>>(&value);
    tile->exam = exam ? *exam : nullptr;
    tile->reloadCellContent();
    return tile;
}

void QRVExamDashboardV2ViewController::qkcv_didSelectItemIn(CollectionView* collectionView,
                                                            const IndexPath& indexPath) {
    const std::any value = qkcv_collectionViewDataIn(collectionView, indexPath);
    if (const auto* exam = std::any_cast<std::shared_ptr<QRVExam>>(&value))
        openExam(*exam);
}

// The random exam never looks for a result. For a fixed exam, a stored result opens only if
// restoreQuestionStates succeeds; otherwise the exam starts again.
void QRVExamDashboardV2ViewController::openExam(const std::shared_ptr<QRVExam>& exam) {
    if (!exam)
        return;
    if (!exam->isRandomExam) {
        const std::shared_ptr<QRVExamResultRealm> stored =
            QRVDatabaseManager::shared().examResult(exam.get());
        const std::shared_ptr<QRVExamResult> result =
            stored ? QRVExamResult::fromHistory(exam, *stored) : nullptr;
        if (result && result->restoreQuestionStates()) {
            auto screen = QKViewController::qk_instantiateFrom<QRVExamResultV2ViewController>(
                QRVStoryboard(QRVStoryboard::driverLicensePractice));
            if (!screen)
                return;
            screen->examResult = result;
            screen->isShouldShowUserRating = false;
            screen->setHidesBottomBarWhenPushed(true);
            QRVGUIManager::showViewController(std::move(screen), pushedFrom(this));
            return;
        }
    }
    // The completion opens the exam whatever flag it receives. The QPointer skips this when the
    // controller was destroyed while the ad was up.
    QKAdManager::showInterstitialAd(true, true, true, QKAdAccount::examInterstitialAdUnitID, this, nullptr,
                                    [screen = QPointer(this), exam](bool) {
                                        if (screen)
                                            screen->showExamTaking(exam);
                                    });
}

// Nothing is pushed if the screen cannot be instantiated.
void QRVExamDashboardV2ViewController::showExamTaking(const std::shared_ptr<QRVExam>& exam) {
    auto screen = QKViewController::qk_instantiateFrom<QRVExamTakingMasterV2ViewController>(
        QRVStoryboard(QRVStoryboard::driverLicensePractice));
    if (!screen)
        return;
    screen->exam = exam;
    screen->setHidesBottomBarWhenPushed(true);
    QRVGUIManager::showViewController(std::move(screen), pushedFrom(this));
}

void QRVExamDashboardV2ViewController::btnBackTouchUpInside() {
    closeScene();
}
