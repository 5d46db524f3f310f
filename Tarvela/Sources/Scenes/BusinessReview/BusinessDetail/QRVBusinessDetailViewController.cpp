/*
 * Runs a listing's detail screen: a self-sizing table with a fixed write-review button beneath it.
 * qk_prepareTableViewData turns business and _reviewList into row descriptions, and
 * qk_cellForRowAt makes a cell for each one. A loading row both shows a spinner and, when its cell
 * is made, asks for the first or the next page of reviews. Each page arrives through requestPage's
 * callback and rebuilds the rows. isLoadingData, isDidLoadData and the paging state tie these
 * paths together.
 */
#include "Scenes/BusinessReview/BusinessDetail/QRVBusinessDetailViewController.h"

#include "Common/QRVAnalyticManager.h"
#include "Common/QRVCellHelperBusinessDetail.h"
#include "Common/QRVCellHelperBusinessListing.h"
#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVColor.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVSignInPrompt.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/Adapter/QKTableViewSelfSizingAdapter.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVReview.h"
#include "Managers/QRVUser.h"
#include "Platform/Foundation/WebAddress.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/TableView.h"
#include "QKKit/Base/QKTableScreenView.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailContactInfoItemTableViewCell.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailInstructionTableViewCell.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailProfileBasicInfoTableViewCell.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailRatingInfosTableViewCell.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessReviewItemTableViewCell.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingEmptyItemTableViewCell.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessSectionHeaderTitleTableViewCell.h"
#include "Scenes/BusinessReview/ReviewForm/QRVReviewSubmitFormViewController.h"
#include "Scenes/Setting/QRVBackBarButton.h"

#include <QVBoxLayout>

using platform::ui::IndexPath;
using platform::ui::TableView;
using Row = QRVCellHelperBusinessDetail;
using ListingRow = QRVCellHelperBusinessListing;

namespace {

// Storyboard identifier used to instantiate the review form.
const QString kReviewSubmitForm = QStringLiteral("QRVReviewSubmitFormViewController");

// Blankness is judged by qk_isEmpty, so a contact that is set but blank gets no row.
bool isSetAndNotBlank(const std::optional<QString>& text) {
    return text && !QKStringExtensions::qk_isEmpty(*text);
}

// Keeps ASCII digits and a single '+' only before the first digit. For example, "+84 (28) 123-45"
// gives tel:+842812345. A '+' after a digit and non-ASCII digits are dropped.
std::optional<QUrl> telephoneURL(const QString& phone) {
    QString number;
    for (const QChar c : phone) {
        if (c.isDigit() && c.unicode() < 128)
            number += c;
        else if (c == QLatin1Char('+') && number.isEmpty())
            number += c;
    }
    // Text with no digits, or only a '+', gives no address.
    if (number.isEmpty() || number == QLatin1String("+"))
        return std::nullopt;
    return QUrl(QStringLiteral("tel:") + number);
}

} // namespace

// The adapter is created here but is only attached to the table in setUpInstancesOnViewDidLoad,
// once loadView has made the table.
QRVBusinessDetailViewController::QRVBusinessDetailViewController()
    : tableViewAdapter(std::make_unique<QKTableViewSelfSizingAdapter>()) {}

QRVBusinessDetailViewController::~QRVBusinessDetailViewController() = default;

// MARK: - Life cycle

std::unique_ptr<QWidget> QRVBusinessDetailViewController::loadView() {
    // qk_tableScreenView sets tableView; the footer below is appended to the screen's vertical
    // layout beneath the table.
    std::unique_ptr<QWidget> view = qk_tableScreenView(QKViewController::loadView(), tableView);
    tableView->setShowsSeparators(false);
    auto* layout = qobject_cast<QVBoxLayout*>(view->layout());

    auto* footer = new QWidget;
    auto* footerLayout = new QVBoxLayout(footer);
    // The bottom margin adds the safe area's bottom inset, so the button stays clear of it.
    footerLayout->setContentsMargins(16, 8, 16, 8 + int(QRVGUIManager::safeAreaAdditionalInset().bottom()));
    btnSubmitReview = new platform::ui::Button(kWriteReviewTitle, footer);
    btnSubmitReview->setObjectName(QStringLiteral("btnSubmitReview"));
    btnSubmitReview->setFlat(true);
    btnSubmitReview->setFixedHeight(46);
    btnSubmitReview->setFont(QKFontExtensions::font_SystemSemiBold(16));
    btnSubmitReview->setCursor(Qt::PointingHandCursor);
    platform::ui::setBackgroundColor(btnSubmitReview, QRVColor::appBlue());
    platform::ui::setTextColor(btnSubmitReview, platform::ui::Color(Qt::white));
    QKViewExtensions::makeRoundCorner(btnSubmitReview, 10);
    connect(btnSubmitReview, &platform::ui::Button::touchUpInside, this,
            &QRVBusinessDetailViewController::btnSubmitReivewTouchUpInside);
    footerLayout->addWidget(btnSubmitReview);
    layout->addWidget(footer);
    return view;
}

void QRVBusinessDetailViewController::setUpInstancesOnViewDidLoad() {
    // Runs after loadView, so tableView already exists when the adapter binds to it.
    tableViewAdapter->setUp(*tableView, this);
}

void QRVBusinessDetailViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    // The title falls back to empty text without a name. reloadRows builds the rows at once,
    // including the spinner whose cell starts the first page.
    setTitle(business ? business->name.value_or(QString()) : QString());
    reloadRows();
}

void QRVBusinessDetailViewController::setUpHeaderFooterBarsStatus() {
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
    // Pushed, the bar's own back button pops it; shown any other way, the back button closes it by its
    // source.
    const auto configuration = presentingConfiguration();
    // The custom back button is added only when a configuration exists, the screen was not pushed
    // into a navigation stack, and no left item is already set. The last check means a second call
    // adds no second button.
    if (configuration && configuration->presentingSource() != QKCommonPresentingSource::navigationEmbedded &&
        navigationItem()->leftBarButtonItems().isEmpty()) {
        auto* back = new QRVBackBarButton;
        back->setObjectName(QStringLiteral("btnBack"));
        connect(back, &platform::ui::Button::touchUpInside, this,
                &QRVBusinessDetailViewController::btnBackTouchUpInside);
        navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
    }
}

std::optional<platform::ui::Color> QRVBusinessDetailViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_background();
}

// MARK: - Reviews

void QRVBusinessDetailViewController::loadFirstPage() {
    // Once the first page has loaded, or while a request runs, this does nothing. Repeated
    // creation of the spinner cell therefore starts no second first-page request.
    if (isDidLoadData || isLoadingData)
        return;
    startFromFirstPage();
}

void QRVBusinessDetailViewController::refreshContentList() {
    // Unlike loadFirstPage, this also reloads after the first page; it only refuses while a
    // request is running.
    if (isLoadingData)
        return;
    startFromFirstPage();
}

void QRVBusinessDetailViewController::startFromFirstPage() {
    // The paging state is reset before the request, so the request starts from the first page.
    resetPaging();
    requestPage();
}

void QRVBusinessDetailViewController::requestPage() {
    isLoadingData = true;
    // Asks for up to limit reviews after lastFetchedDocument. The callback hands the reply to
    // receivePage along with _reviewList, then rebuilds the rows, and does nothing if the screen
    // is gone.
    QRVDataProviderManager::getReviews(business.get(), lastFetchedDocument.get(), limit,
                                       [screen = QPointer(this)](bool, auto reviews) {
                                           if (!screen)
                                               return;
                                           screen->receivePage(screen->_reviewList, reviews);
                                           screen->reloadRows();
                                       });
}

void QRVBusinessDetailViewController::showSubmittedReview(const std::shared_ptr<QRVReview>& review) {
    if (!review)
        return;
    // At once at the top, where its new time puts it, unless moderation keeps it from showing; then the first
    // page is read again, as the service now has it.
    std::erase_if(_reviewList, [&](const std::shared_ptr<QRVReview>& shown) {
        // Matching by documentID as well as by identity removes an earlier copy of the same
        // review, so an edited review is not listed twice.
        return shown == review || (shown->documentID && shown->documentID == review->documentID);
    });
    // A review with no status or with enable is inserted at the top; any other status only removes
    // the old copy.
    if (!review->publishStatus || *review->publishStatus == QRVContentEnableStatus::enable)
        _reviewList.insert(_reviewList.begin(), review);
    reloadRows();
    // The refresh is skipped if a page request is already running.
    refreshContentList();
}

void QRVBusinessDetailViewController::reloadRows() {
    // The table reads tableViewData, so it is rebuilt before reloadData.
    qk_prepareTableViewData();
    tableView->reloadData();
}

// MARK: - Actions

void QRVBusinessDetailViewController::btnSubmitReivewTouchUpInside() {
    // The tap is logged whether or not the user is signed in.
    QRVAnalyticManager::logEvent(QRVGAIEventName::business_tapButtonWriteReview);
    if (QRVUser::isSignedIn()) {
        std::unique_ptr<platform::ui::ViewController> form =
            QRVStoryboard(QRVStoryboard::business).storyboard().instantiateViewController(kReviewSubmitForm);
        // An identifier the storyboard does not know leaves the tap without effect.
        if (!form)
            return;
        // If the cast fails, the form is still shown, but without the listing or the callbacks.
        if (auto* reviewForm = qobject_cast<QRVReviewSubmitFormViewController*>(form.get())) {
            reviewForm->business = business;
            // Rebuilding the rows makes them read business afresh, for example its review count
            // and average.
            reviewForm->didRefreshRating = [screen = QPointer(this)] {
                if (screen)
                    screen->reloadRows();
            };
            reviewForm->didSubmitReview = [screen =
                                               QPointer(this)](const std::shared_ptr<QRVReview>& review) {
                if (screen)
                    screen->showSubmittedReview(review);
            };
        }
        form->setHidesBottomBarWhenPushed(true);
        // The form is presented modally from this screen as a page sheet.
        auto configuration = std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::modalView,
                                                                          this, std::nullopt);
        configuration->setModalPresentationStyle(platform::ui::ModalPresentationStyle::PageSheet);
        QRVGUIManager::showViewController(std::move(form), configuration);
        return;
    }
    // Signed-out users get the sign-in prompt instead of the form.
    QRVSignInPrompt::present(this, kSignInFirst);
}

// The address row depends on the address field, although the row itself shows fullAddress.
bool QRVBusinessDetailViewController::hasContact(const QRVBusiness& business, ContactType type) {
    switch (type) {
    case ContactType::phone:
        return isSetAndNotBlank(business.phone);
    case ContactType::email:
        return isSetAndNotBlank(business.email);
    case ContactType::website:
        return isSetAndNotBlank(business.website);
    case ContactType::address:
        return isSetAndNotBlank(business.address);
    }
    return false;
}

std::optional<QUrl> QRVBusinessDetailViewController::contactURL(const QRVBusiness& business,
                                                                ContactType type) {
    // An address never has a web address, and a missing or blank contact gives none.
    if (type == ContactType::address || !hasContact(business, type))
        return std::nullopt;
    switch (type) {
    case ContactType::phone:
        return telephoneURL(*business.phone);
    case ContactType::email:
        // An e-mail that fails isValidEmail gives no mailto address.
        if (!QKStringExtensions::isValidEmail(*business.email))
            return std::nullopt;
        return QUrl(QStringLiteral("mailto:") + *business.email);
    case ContactType::website:
        // The typed website text is turned into a web address by the platform helper, which may
        // answer none.
        return platform::webAddressOfTypedText(*business.website);
    case ContactType::address:
        break;
    }
    return std::nullopt;
}

void QRVBusinessDetailViewController::openContact(ContactType type) {
    if (!business)
        return;
    if (type != ContactType::address) {
        // The telephone and mail addresses are the program's own making; a web address came as data.
        const auto origin = type == ContactType::website ? platform::ui::UrlOpener::Origin::Data
                                                         : platform::ui::UrlOpener::Origin::Program;
        // contactURL may answer none, for example for a blank or invalid e-mail, and that empty
        // value is passed on as it is.
        QRVGUIManager::showExternalBrowserURL(contactURL(*business, type), origin);
        return;
    }
    // An address is copied rather than opened; a listing whose full address is empty copies
    // nothing.
    const QString address = business->fullAddress();
    if (QKStringExtensions::qk_isEmpty(address))
        return;
    platform::ui::Pasteboard::copyAddress(address, this);
}

// MARK: - Table

void QRVBusinessDetailViewController::qk_prepareTableViewData() {
    // Without a listing the table has no rows at all.
    tableViewData.clear();
    if (!business)
        return;
    tableViewData.emplace_back(Row(Row::profileBasic{business}));
    // The average row appears only when there is at least one review.
    if (business->reviewCount > 0)
        tableViewData.emplace_back(Row(Row::ratingAvg{business}));
    tableViewData.emplace_back(Row(Row::sectionHeaderTitle{kIntroductionTitle}));
    tableViewData.emplace_back(Row(Row::instruction{business}));
    tableViewData.emplace_back(Row(Row::sectionHeaderTitle{kContactTitle}));
    // Contacts come in a fixed order, and missing ones are skipped. Take a listing with three
    // reviews, only a phone and an address, and a loaded page with more to come. It gives profile,
    // rating, header, instruction, header, two contacts, header, three reviews and a spinner: 12
    // rows.
    for (const ContactType type :
         {ContactType::phone, ContactType::email, ContactType::website, ContactType::address})
        if (hasContact(*business, type))
            tableViewData.emplace_back(Row(Row::contactInfoItem{business, type}));
    tableViewData.emplace_back(Row(Row::sectionHeaderTitle{kReviewsTitle}));
    // Before the first page, a spinner sits directly under the reviews header.
    if (!isDidLoadData)
        tableViewData.emplace_back(QRVCellHelperGeneral(QRVCellHelperGeneral::indicatorLoading{}));
    // With no reviews, the empty message appears only after loading; an own listing gets its own
    // message.
    if (_reviewList.empty()) {
        if (isDidLoadData)
            tableViewData.emplace_back(ListingRow(ListingRow::empty{
                QRVReviewSubmitFormViewController::isOwnListing(business.get()) ? kNoReviewsOfOwnListing
                                                                                  : kNoReviews}));
        return;
    }
    for (const std::shared_ptr<QRVReview>& review : _reviewList)
        tableViewData.emplace_back(Row(Row::review{review}));
    // A trailing spinner for the next page appears only after the first load and while more can be
    // loaded.
    if (isDidLoadData && isCanLoadMoreData)
        tableViewData.emplace_back(QRVCellHelperGeneral(QRVCellHelperGeneral::indicatorLoading{}));
}

std::any QRVBusinessDetailViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // An out-of-range row gives an empty value, which qk_cellForRowAt turns into no cell.
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= tableViewData.size())
        return {};
    return tableViewData[std::size_t(indexPath.row)];
}

int QRVBusinessDetailViewController::qk_numberOfSections() {
    // Everything is laid out in a single section.
    return 1;
}

int QRVBusinessDetailViewController::qk_numberOfRowsInSection(int) {
    return int(tableViewData.size());
}

std::unique_ptr<platform::ui::TableViewCell>
QRVBusinessDetailViewController::qk_cellForRowAt(TableView* table, const IndexPath& indexPath) {
    const std::any data = qk_tableViewDataAt(indexPath);
    // The pointer form of any_cast answers null for other types, so each kind of row description
    // is tried in turn.
    if (const auto* general = std::any_cast<QRVCellHelperGeneral>(&data)) {
        if (!general->is<QRVCellHelperGeneral::indicatorLoading>())
            return nullptr;
        auto cell = QKTableViewCell::newCell<QRVIndicatorLoadingTableViewCell>(table);
        // Making this cell is what triggers loading; loadFirstPage guards against repeats, and the
        // next page waits for shouldLoadNextPage.
        cell->indicatorLoading()->startAnimating();
        // The spinner under "Đánh giá" asks for the first page, the one at the end for the next.
        if (!isDidLoadData)
            loadFirstPage();
        else if (shouldLoadNextPage())
            requestPage();
        return cell;
    }
    if (const auto* listing = std::any_cast<ListingRow>(&data)) {
        const auto* empty = listing->as<ListingRow::empty>();
        if (!empty)
            return nullptr;
        auto cell = QKTableViewCell::newCell<QRVBusinessListingEmptyItemTableViewCell>(table);
        cell->lblTitle->setText(empty->value);
        return cell;
    }
    const auto* row = std::any_cast<Row>(&data);
    if (!row)
        return nullptr;
    if (const auto* profile = row->as<Row::profileBasic>()) {
        auto cell = QKTableViewCell::newCell<QRVBusinessDetailProfileBasicInfoTableViewCell>(table);
        cell->business = profile->value;
        cell->reloadCellContent();
        return cell;
    }
    if (const auto* rating = row->as<Row::ratingAvg>()) {
        auto cell = QKTableViewCell::newCell<QRVBusinessDetailRatingInfosTableViewCell>(table);
        cell->business = rating->value;
        cell->reloadCellContent();
        return cell;
    }
    if (const auto* instruction = row->as<Row::instruction>()) {
        auto cell = QKTableViewCell::newCell<QRVBusinessDetailInstructionTableViewCell>(table);
        // setBusiness redraws by itself, whereas the other cells need an explicit
        // reloadCellContent.
        cell->setBusiness(instruction->value);
        return cell;
    }
    if (const auto* contact = row->as<Row::contactInfoItem>()) {
        auto cell = QKTableViewCell::newCell<QRVBusinessDetailContactInfoItemTableViewCell>(table);
        cell->business = contact->value;
        // cellType must be set before reloadCellContent, which reads it to pick the icon and text.
        cell->cellType = contact->cellType;
        cell->reloadCellContent();
        return cell;
    }
    if (const auto* title = row->as<Row::sectionHeaderTitle>()) {
        auto cell = QKTableViewCell::newCell<QRVBusinessSectionHeaderTitleTableViewCell>(table);
        cell->lblTitle->setText(title->value);
        return cell;
    }
    if (const auto* review = row->as<Row::review>()) {
        auto cell = QKTableViewCell::newCell<QRVBusinessReviewItemTableViewCell>(table);
        cell->review = review->value;
        cell->reloadCellContent();
        return cell;
    }
    return nullptr;
}

void QRVBusinessDetailViewController::qk_didSelectRowAt(TableView*, const IndexPath& indexPath) {
    const std::any data = qk_tableViewDataAt(indexPath);
    const auto* row = std::any_cast<Row>(&data);
    // Only contact rows react to selection; every other row is ignored.
    if (const auto* contact = row ? row->as<Row::contactInfoItem>() : nullptr)
        openContact(contact->cellType);
}

qreal QRVBusinessDetailViewController::qk_estimatedRowHeight(TableView*) {
    // The adapter sizes rows from their content, and this value serves only as the estimate before
    // that.
    return kEstimatedRowHeight;
}
