/*
 * Builds an offer article as a one-section table with two rows: a square banner as wide as the
 * screen, then an HTML body. The navigation bar is hidden, so a floating back button sits over the
 * banner. qk_prepareTableViewData fills the rows from offer, and the height, cell and display
 * methods each read their row back through qk_tableViewDataAt. A single HTML cell serves the whole
 * screen: keptHTMLCell creates it, qk_cellForRowAt hands it to the table once, and later takes it
 * back from the table's queue. The cell's load and height callbacks reload the table, and the
 * finished load lets the footer appear.
 */
#include "Scenes/Offer/QRVOfferArticleDetailViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "CustomUI/HTML/QRVHTMLContentTableViewCell.h"
#include "Managers/QRVOffer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "Scenes/Offer/QRVOfferDetailActionFooterView.h"
#include "Scenes/Offer/QRVOfferDetailBannerTableViewCell.h"

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using Rows = QRVCellHelperOfferDetailScense;

namespace {

// The reuse identifier registered in setUpUIOnViewDidLoad and dequeued in viewForFooter; if the
// two differ, the qobject_cast there fails and no footer is built.
const QString kFooterIdentifier = QStringLiteral("QRVOfferDetailActionFooterView");
// The back button's side; half of it becomes the corner radius, which turns the square button into
// a disc.
constexpr int kBackButtonSide = 36;
// The gap between the safe area and the button's top, reused in updateTopBar as the gap below the
// button.
constexpr int kBackButtonTop = 6;

} // namespace

QRVOfferArticleDetailViewController::QRVOfferArticleDetailViewController() = default;

QRVOfferArticleDetailViewController::~QRVOfferArticleDetailViewController() = default;

QRVHTMLContentTableViewCell* QRVOfferArticleDetailViewController::htmlContentCell() const {
    return m_curHTMLContentCell;
}

void QRVOfferArticleDetailViewController::setUpUIOnViewDidLoad() {
    QRVBaseTableViewController::setUpUIOnViewDidLoad();
    // The factory is registered before the first reload so that viewForFooter can dequeue a footer
    // view.
    tableView()->registerHeaderFooter(kFooterIdentifier,
                                      [] { return std::make_unique<QRVOfferDetailActionFooterView>(); });
    viewTopBar = new QWidget(view());
    viewTopBar->setObjectName(QStringLiteral("viewTopBar"));
    viewTopBar->setAutoFillBackground(true);
    platform::ui::setBackgroundColor(viewTopBar, QKColorExtensions::qk_background());
    // The strip starts hidden; updateTopBar decides when it shows.
    viewTopBar->hide();
    btnBack = new platform::ui::Button(QStringLiteral("‹"), view());
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setAccessibleName(QStringLiteral("Quay lại"));
    btnBack->setFont(platform::ui::Font::system(28));
    btnBack->setFocusPolicy(Qt::NoFocus);
    btnBack->setCursor(Qt::PointingHandCursor);
    btnBack->setFixedSize(kBackButtonSide, kBackButtonSide);
    // Readable on any banner: white on a dark disc.
    btnBack->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: %1px; color: white; "
                                          "background-color: rgba(0, 0, 0, 110); padding-bottom: 4px; }")
                               .arg(kBackButtonSide / 2));
    connect(btnBack, &platform::ui::Button::touchUpInside, this,
            &QRVOfferArticleDetailViewController::btnBackTouchUpInside);
    // While offer is null, qk_prepareTableViewData yields no rows.
    qk_reloadData(true);
}

void QRVOfferArticleDetailViewController::setUpUIOnViewWillAppear() {
    if (!btnBack)
        return;
    // Without a window the safe-area inset counts as 0, so the button sits 6 points from the top.
    const qreal top = window() ? window()->safeAreaInsets().top() : 0;
    // For example, a 47-point inset puts the button at x 12, y 53.
    btnBack->move(12, int(top) + kBackButtonTop);
    // The top strip's height depends on the button's new position, so it is updated after the
    // move.
    updateTopBar();
    btnBack->raise();
}

// Scrolling moves the banner, so the strip's visibility is checked again on every scroll.
void QRVOfferArticleDetailViewController::qk_tableViewDidScroll(TableView*) {
    updateTopBar();
}

void QRVOfferArticleDetailViewController::updateTopBar() {
    if (!viewTopBar || !btnBack || !tableView())
        return;
    // Qt's bottom() is top + height − 1, so a 36-point button at y 53 gives 88 + 1 + 6 = 95 for
    // the strip's height.
    const int height = btnBack->geometry().bottom() + 1 + kBackButtonTop;
    viewTopBar->setGeometry(0, 0, view()->width(), height);
    // The banner is as tall as the screen is wide.
    const qreal bannerBottom = QKDeviceExtensions::screenSize().width() - tableView()->contentOffset().y();
    // With a 390-wide screen, an offset of 300 puts the banner's bottom at 90, which is below 95,
    // so the strip shows; an offset of 200 gives 190 and the strip stays hidden.
    viewTopBar->setVisible(bannerBottom < height);
    // The strip is raised first and the button after it, so the button stays on top.
    viewTopBar->raise();
    btnBack->raise();
}

void QRVOfferArticleDetailViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
        // The bar stays hidden, which is why the screen draws its own back button, and swiping
        // does not bring it back.
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVOfferArticleDetailViewController::qk_prepareTableViewData() {
    // The rows are cleared first, so a null offer leaves an empty table instead of stale rows.
    m_tableViewData.clear();
    if (!offer)
        return;
    const Rows::banner banner{offer->bannerURL};
    const Rows::contentHTML body{offer->content};
    // Row 0 is the banner and row 1 is the body.
    m_tableViewData.reserve(2);
    m_tableViewData.emplace_back(banner);
    m_tableViewData.emplace_back(body);
}

std::any QRVOfferArticleDetailViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // An index out of range gives an empty std::any, which every caller's any_cast turns into no
    // row.
    if (indexPath.row < 0 || indexPath.row >= int(m_tableViewData.size()))
        return {};
    return m_tableViewData[size_t(indexPath.row)];
}

int QRVOfferArticleDetailViewController::qk_numberOfSections() {
    return 1;
}

int QRVOfferArticleDetailViewController::qk_numberOfRowsInSection(int) {
    return int(m_tableViewData.size());
}

// On the first call this creates the one HTML cell and parks it in m_pendingHTMLCell until the
// table takes it. m_curHTMLContentCell is a QPointer, so if the table destroys the cell, the next
// call creates a new one.
QRVHTMLContentTableViewCell* QRVOfferArticleDetailViewController::keptHTMLCell() {
    if (!m_curHTMLContentCell) {
        m_pendingHTMLCell = QKTableViewCell::newCell<QRVHTMLContentTableViewCell>(tableView());
        m_curHTMLContentCell = m_pendingHTMLCell.get();
    }
    return m_curHTMLContentCell;
}

qreal QRVOfferArticleDetailViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const auto* row = std::any_cast<Rows>(&value);
    if (!row)
        return 0;
    // The banner is square: its height equals the screen's width.
    if (row->is<Rows::banner>())
        return QKDeviceExtensions::screenSize().width();
    // The body's height comes from the kept cell's measured content, so a height can be asked for
    // before any cell is handed out; the call also creates the cell.
    return keptHTMLCell()->currentHTMLContentCellHeight();
}

std::unique_ptr<TableViewCell>
QRVOfferArticleDetailViewController::qk_cellForRowAt(TableView* table, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const auto* row = std::any_cast<Rows>(&value);
    if (!row)
        return std::make_unique<TableViewCell>();
    if (row->is<Rows::banner>())
        return QKTableViewCell::newCell<QRVOfferDetailBannerTableViewCell>(table);
    // This makes sure the cell exists; on first use it is still pending and is handed out below,
    // with ownership moving to the table.
    keptHTMLCell();
    if (m_pendingHTMLCell)
        return std::move(m_pendingHTMLCell);
    // The kept cell waits in the table's queue between reloads.
    if (auto reused = table->dequeueReusableCell(QKTableViewCell::cellID<QRVHTMLContentTableViewCell>()))
        return reused;
    // A blank cell is used when the kept cell is neither pending nor in the queue.
    return std::make_unique<TableViewCell>();
}

void QRVOfferArticleDetailViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                                      const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const auto* row = std::any_cast<Rows>(&value);
    if (!row)
        return;
    if (const auto* banner = row->as<Rows::banner>()) {
        // The banner's address is applied every time the row is displayed.
        if (auto* bannerCell = qobject_cast<QRVOfferDetailBannerTableViewCell*>(cell))
            bannerCell->setBannerURL(banner->value);
        return;
    }
    auto* html = qobject_cast<QRVHTMLContentTableViewCell*>(cell);
    if (!html)
        return;
    // The delegate is set on each display so that load, height and link callbacks reach this
    // screen.
    html->setDelegate(this);
    // The body is loaded once for the life of the screen.
    if (!html->htmlString()) {
        html->setHtmlString(row->as<Rows::contentHTML>()->value);
        html->loadHTMLContent();
    }
}

bool QRVOfferArticleDetailViewController::showsFooter() const {
    // The footer needs an offer, an action type on it, and a finished body load.
    return offer && offer->actionType && m_isDidLoadHTMLFinish;
}

// 58 points while the footer is shown, otherwise 0.
qreal QRVOfferArticleDetailViewController::heightForFooter(TableView*, int) {
    return showsFooter() ? QRVOfferDetailActionFooterView::kHeight : 0;
}

std::unique_ptr<QWidget> QRVOfferArticleDetailViewController::viewForFooter(TableView* table, int) {
    if (!showsFooter())
        return nullptr;
    std::unique_ptr<QWidget> view = table->dequeueReusableHeaderFooterView(kFooterIdentifier);
    auto* footer = qobject_cast<QRVOfferDetailActionFooterView*>(view.get());
    if (!footer)
        return nullptr;
    // This links the footer back to the screen so its tap reaches performFooterAction.
    footer->containerViewController = this;
    // An offer colour gives white text on that colour; otherwise the text is app blue on the
    // tertiary grouped background.
    if (offer->actionBGColor) {
        platform::ui::setTextColor(footer->btnAction, platform::ui::Color(QColor(Qt::white)));
        platform::ui::setBackgroundColor(footer->btnAction, platform::ui::Color(*offer->actionBGColor));
    } else {
        platform::ui::setTextColor(footer->btnAction, QRVColor::appBlue());
        platform::ui::setBackgroundColor(footer->btnAction,
                                         QKColorExtensions::qk_GroupedBackgroundTertiary());
    }
    // Without an action title the button reads kDefaultActionTitle.
    footer->btnAction->setText(offer->actionTitle.value_or(kDefaultActionTitle));
    return view;
}

void QRVOfferArticleDetailViewController::htmlContentCellDidFinishLoading(QRVHTMLContentTableViewCell*) {
    // The flag is set before the reload so that showsFooter is already true when the reload asks
    // for the footer.
    m_isDidLoadHTMLFinish = true;
    qk_reloadData(true);
}

void QRVOfferArticleDetailViewController::htmlContentCellDidChangeHeight(QRVHTMLContentTableViewCell*) {
    // The reload picks up the new height through currentHTMLContentCellHeight.
    qk_reloadData(true);
}

// The scene source is ignored; every activated link goes to the external browser opener.
void QRVOfferArticleDetailViewController::htmlContentCell(QRVHTMLContentTableViewCell*, const QUrl& url,
                                                          QRVSceneSource) {
    // Only http and https addresses leave the app (the opener's allow-list for data addresses).
    QKGUIManager::showExternalBrowserURL(url);
}

void QRVOfferArticleDetailViewController::performFooterAction() {
    if (!offer)
        return;
    // The offer's action is presented embedded in navigation from this screen, tagged as coming
    // from the article's footer.
    auto configuration = std::make_shared<QRVPresentingConfiguration>(
        QKCommonPresentingSource::navigationEmbedded, this, QRVSceneSource::offerArticleFooterAction);
    QRVGUIManager::handleAction(offer.get(), configuration);
}

// Bound to the floating back button's tap in setUpUIOnViewDidLoad.
void QRVOfferArticleDetailViewController::btnBackTouchUpInside() {
    closeScene();
}
