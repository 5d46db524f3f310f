/*
 * Builds the administrators' menu as a fixed grouped table of five sections and acts on the tapped
 * row. qk_prepareTableViewData fills m_tableViewData, and the other table callbacks read it
 * through rowAt, which checks both indices, so a stale index gives nothing. qk_cellForRowAt makes
 * plain cells, and qk_updateUIOnWillDisplayFor gives them their title, detail and disclosure
 * accessory from textOf. A tap either copies one of the push tokens from QKNotificationManager, or
 * creates a moderation list from the admin storyboard and shows it embedded in navigation from
 * this screen.
 */
#include "Scenes/Admin/QRVAdminMasterViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "Managers/QKNotificationManager.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "QKKit/Manager/QKAlertV2Button.h"

#include <QLabel>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using Row = QRVCellHelperAdmin::Case;

namespace {

// The two labels of a menu row. In the Value1 cell the title is on the left and the detail on the
// right; the detail is empty for rows that open a list.
struct RowText {
    QString title;
    QString detail;
};

// Each case has its own text. The final return covers only a value outside the listed cases, which
// leaves both labels empty.
RowText textOf(Row row) {
    switch (row) {
    case Row::fcmToken:
        // The token rows show "Copy" as their detail, because tapping them copies the token.
        return {QStringLiteral("FCM Token"), QStringLiteral("Copy")};
    case Row::pushNotiToken:
        return {QStringLiteral("Push Token"), QStringLiteral("Copy")};
    case Row::promotionAdReview:
        return {QStringLiteral("Promotion Ads Review"), {}};
    case Row::businessReview:
        return {QStringLiteral("Business Review"), {}};
    case Row::businessRatingReview:
        return {QStringLiteral("Business Rating Review"), {}};
    case Row::feedbackReview:
        return {QStringLiteral("User Feedback Review"), {}};
    case Row::commenReview:
        return {QStringLiteral("Comment Review"), {}};
    }
    return {};
}

} // namespace

// The grouped style, with the 30-point blank headers below, sets the sections apart.
QRVAdminMasterViewController::QRVAdminMasterViewController()
    : QRVBaseTableViewController(TableView::Style::Grouped) {
    setTitle(kTitle);
}

QRVAdminMasterViewController::~QRVAdminMasterViewController() = default;

void QRVAdminMasterViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVAdminMasterViewController::setUpUIOnViewWillAppear() {
    // Reloads the table each time the screen is about to appear.
    qk_reloadData(true);
}

void QRVAdminMasterViewController::qk_prepareTableViewData() {
    // The first section holds the two token rows, then promotions, then business and business
    // rating reviews, then feedback, then comments; for example, index (2,1) is
    // businessRatingReview.
    m_tableViewData = {
        {Row::fcmToken, Row::pushNotiToken},
        {Row::promotionAdReview},
        {Row::businessReview, Row::businessRatingReview},
        {Row::feedbackReview},
        {Row::commenReview},
    };
}

// Null for a negative or too-large section or row. For example, (5,0) and (0,2) give null, because
// there are five sections and the first holds two rows. The pointer stays valid until
// m_tableViewData is assigned again.
const QRVCellHelperAdmin* QRVAdminMasterViewController::rowAt(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= int(m_tableViewData.size()))
        return nullptr;
    const auto& section = m_tableViewData[size_t(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= int(section.size()))
        return nullptr;
    return &section[size_t(indexPath.row)];
}

std::any QRVAdminMasterViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    const QRVCellHelperAdmin* row = rowAt(indexPath);
    // An index outside the table gives an empty value.
    return row ? std::any(*row) : std::any();
}

int QRVAdminMasterViewController::qk_numberOfSections() {
    return int(m_tableViewData.size());
}

int QRVAdminMasterViewController::qk_numberOfRowsInSection(int section) {
    if (section < 0 || section >= int(m_tableViewData.size()))
        return 0;
    return int(m_tableViewData[size_t(section)].size());
}

qreal QRVAdminMasterViewController::qk_heightForRowAt(TableView*, const IndexPath&) {
    return 50;
}

std::unique_ptr<TableViewCell> QRVAdminMasterViewController::qk_cellForRowAt(TableView*, const IndexPath&) {
    // Each row gets a new Value1 cell that does not yet know its row; its text is filled in later,
    // in qk_updateUIOnWillDisplayFor.
    auto cell =
        std::make_unique<TableViewCell>(TableViewCell::Style::Value1, QStringLiteral("cellRightDetail"));
    platform::ui::setTextColor(cell->detailTextLabel(), QRVColor::appBlue());
    return cell;
}

void QRVAdminMasterViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                               const IndexPath& indexPath) {
    const QRVCellHelperAdmin* row = rowAt(indexPath);
    // Nothing is set for an index outside the table or a missing cell.
    if (!row || !cell)
        return;
    const RowText text = textOf(row->rowCase());
    cell->textLabel()->setText(text.title);
    cell->detailTextLabel()->setText(text.detail);
    // The token rows also show the disclosure indicator, though they do not open a screen.
    cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
}

qreal QRVAdminMasterViewController::heightForHeader(TableView*, int) {
    return 30;
}

std::unique_ptr<QWidget> QRVAdminMasterViewController::viewForHeader(TableView*, int) {
    // An empty widget gives each section a blank band, 30 points tall from heightForHeader.
    return std::make_unique<QWidget>();
}

qreal QRVAdminMasterViewController::heightForFooter(TableView*, int) {
    // No section has a footer.
    return 0;
}

void QRVAdminMasterViewController::qk_handleDidSeletecRowAt(TableView*, const IndexPath& indexPath) {
    const QRVCellHelperAdmin* row = rowAt(indexPath);
    if (!row)
        return;
    QKNotificationManager& push = QKNotificationManager::shared();
    switch (row->rowCase()) {
    case Row::fcmToken:
        // Tapping a token row does nothing when that token is absent, because copyToken returns
        // early.
        return copyToken(push.currentFCMToken());
    case Row::pushNotiToken:
        return copyToken(push.currentAPNSToken());
    case Row::promotionAdReview:
        // Each string is the admin storyboard's identifier for a list screen; openList does
        // nothing if the storyboard gives no screen for it.
        return openList(QStringLiteral("QRVAdminPromotionAdReviewViewController"));
    case Row::businessReview:
        return openList(QStringLiteral("QRVAdminBusinessReviewViewController"));
    case Row::businessRatingReview:
        return openList(QStringLiteral("QRVAdminBusinessRatingReviewViewController"));
    case Row::feedbackReview:
        return openList(QStringLiteral("QRVAdminUserFeedbackViewController"));
    case Row::commenReview:
        return openList(QStringLiteral("QRVAdminCommentReviewViewController"));
    }
}

void QRVAdminMasterViewController::copyToken(const std::optional<QString>& token) {
    // With no token, nothing is copied and no alert is shown.
    if (!token)
        return;
    // A debugging aid for administrators: the token goes to the pasteboard and shows in the alert.
    platform::ui::Pasteboard::setString(*token);
    present(QKGUIManager::alert_v2(QStringLiteral("Copied"), *token,
                                   {QKAlertV2Button{QStringLiteral("OK"), "ok"}}, {}),
            true);
}

void QRVAdminMasterViewController::openList(const QString& identifier) {
    std::unique_ptr<platform::ui::ViewController> screen =
        QRVStoryboard(QRVStoryboard::admin).storyboard().instantiateViewController(identifier);
    if (!screen)
        return;
    // The opened list hides the bottom bar while it is on the navigation stack.
    screen->setHidesBottomBarWhenPushed(true);
    // The screen is shown embedded in navigation, with this menu as its presenter.
    QRVGUIManager::showViewController(std::move(screen),
                                      std::make_shared<QRVPresentingConfiguration>(
                                          QKCommonPresentingSource::navigationEmbedded, this, std::nullopt));
}
