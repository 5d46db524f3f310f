/*
 * Shows one native ad as a page between questions. It uses a plain table without separators, with
 * an explanation row followed by the ad row, both present only while nativeAd is set. The rows are
 * rebuilt each time the page is about to appear. previousPageIndex and nextPageIndex derive the
 * neighbouring question indices from the page's index and the direction it was reached in. When
 * the ad's media height changes, the ad row is reloaded so its automatic height follows.
 */
#include "Scenes/Ads/QRVQuestionInterNativeAdViewController.h"

#include "CustomUI/Ads/QRVAdNativeAdMediumSizedTableViewCell.h"
#include "CustomUI/Ads/QRVQuestionInterNativeAdAdsExplainationTableViewCell.h"
#include "Platform/Ads/NativeAd.h"
#include "QKAdKit/QKAdNativeMediumSizedView.h"

#include <QVBoxLayout>

using platform::ui::IndexPath;
using platform::ui::TableView;
using Direction = platform::ui::PageViewController::NavigationDirection;

namespace {
// The top inset applies only in learningScene mode; other modes get none.
constexpr qreal kLearningTopInset = 16;
}

QRVQuestionInterNativeAdViewController::QRVQuestionInterNativeAdViewController() = default;

QRVQuestionInterNativeAdViewController::~QRVQuestionInterNativeAdViewController() = default;

std::unique_ptr<QWidget> QRVQuestionInterNativeAdViewController::loadView() {
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new TableView(TableView::Style::Plain, view.get());
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setShowsSeparators(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    layout->addWidget(m_tableView);
    return view;
}

int QRVQuestionInterNativeAdViewController::previousPageIndex() const {
    // For example, with m_pageIndex 5, going forward gives previous 4 and next 5; the other
    // direction gives previous 5 and next 6.
    return direction == Direction::Forward ? m_pageIndex - 1 : m_pageIndex;
}

int QRVQuestionInterNativeAdViewController::nextPageIndex() const {
    return direction == Direction::Forward ? m_pageIndex : m_pageIndex + 1;
}

void QRVQuestionInterNativeAdViewController::setUpUIOnViewDidLoad() {
    const qreal top = usingMode == UsingMode::learningScene ? kLearningTopInset : 0;
    m_tableView->setContentInset(QMarginsF(0, top, 0, 0));
}

void QRVQuestionInterNativeAdViewController::setUpUIOnViewWillAppear() {
    reloadTableData();
}

void QRVQuestionInterNativeAdViewController::reloadTableData() {
    // Without an ad the table has no rows and shows blank.
    m_tableViewData.clear();
    if (nativeAd) {
        // The explanation row comes first and the ad row second.
        m_tableViewData.push_back({CellType::adsExplaination{}});
        m_tableViewData.push_back({CellType::nativeAd{nativeAd}});
    }
    if (m_tableView)
        m_tableView->reloadData();
}

int QRVQuestionInterNativeAdViewController::numberOfRows(TableView*, int) {
    return int(m_tableViewData.size());
}

std::unique_ptr<platform::ui::TableViewCell>
QRVQuestionInterNativeAdViewController::cellForRow(TableView* tableView, const IndexPath& indexPath) {
    // An out-of-range row gets no cell.
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= m_tableViewData.size())
        return nullptr;
    const CellType& row = m_tableViewData[std::size_t(indexPath.row)];
    if (const auto* ad = std::get_if<CellType::nativeAd>(&row.value)) {
        std::unique_ptr<QRVAdNativeAdMediumSizedTableViewCell> cell =
            QKTableViewCell::newCell<QRVAdNativeAdMediumSizedTableViewCell>(tableView);
        // If the cell has no custom ad view, it is returned without the ad filled in.
        if (QKAdNativeMediumSizedView* view = cell->_nativeAdCustomView) {
            view->updateNativeAd(ad->value);
            // Later, so that the table is not asked again while it lays out.
            connect(view, &QKAdNativeMediumSizedView::mediaHeightChanged, this,
                    &QRVQuestionInterNativeAdViewController::nativeAdMediaHeightDidChange,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        }
        return cell;
    }
    return QKTableViewCell::newCell<QRVQuestionInterNativeAdAdsExplainationTableViewCell>(tableView);
}

void QRVQuestionInterNativeAdViewController::nativeAdMediaHeightDidChange() {
    // Reloads every ad row; as reloadTableData builds the data, that is at most row 1.
    for (std::size_t row = 0; row < m_tableViewData.size(); ++row)
        if (m_tableView && std::holds_alternative<CellType::nativeAd>(m_tableViewData[row].value))
            m_tableView->reloadRows({IndexPath{0, int(row)}});
}

qreal QRVQuestionInterNativeAdViewController::heightForRow(TableView*, const IndexPath&) {
    // Heights come from the cells' own content, which is why the ad row is reloaded when its media
    // height changes.
    return TableView::AutomaticDimension;
}
