#pragma once

#include "Common/QRVCloudPagedList.h"
#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Adapter/QKTableViewSelfSizingAdapterDelegate.h"
#include "Platform/UI/Pasteboard.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailContactInfoItemCellType.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <any>
#include <memory>
#include <optional>
#include <vector>

class QKTableViewSelfSizingAdapter;
class QRVBusiness;
class QRVCloudRecordProtocol;
class QRVReview;

namespace platform::ui {
class Button;
class TableView;
} // namespace platform::ui

// One driving teacher or school in full: the profile, the average rating, the introduction, the contacts and
// the published reviews, eight at a time. A contact row calls, writes, opens the web page or copies the
// postal address; the write-review button opens the review form for a signed-in person and otherwise leads to
// sign-in. The opener sets the listing; the screen only reads it.
class QRVBusinessDetailViewController : public QKViewController,
                                        public QRVFlowNavigationHandleable,
                                        public QKTableViewSelfSizingAdapterDelegate,
                                        public QRVCloudPagedList<QRVReview, QRVCloudRecordProtocol> {
    Q_OBJECT
public:
    using ContactType = QRVBusinessDetailContactInfoItemCellType;

    static inline const QString kIntroductionTitle = QStringLiteral("Giới thiệu");
    static inline const QString kContactTitle = QStringLiteral("Thông tin liên lạc");
    static inline const QString kReviewsTitle = QStringLiteral("Đánh giá");
    static inline const QString kNoReviews =
        QStringLiteral("Chưa có thông tin đánh giá. Nhấn \"Viết đánh giá\" ngay bên dưới để trở thành người "
                       "đánh giá đầu tiên.");
    // On the person's own listing, which they cannot review.
    static inline const QString kNoReviewsOfOwnListing = QStringLiteral("Chưa có thông tin đánh giá.");
    static inline const QString kWriteReviewTitle = QStringLiteral("Viết đánh giá");
    static inline const QString kSignInFirst = QStringLiteral("Vui lòng đăng nhập trước khi viết đánh giá");
    static inline const QString kAddressCopied = platform::ui::Pasteboard::kAddressCopied;
    static constexpr qreal kEstimatedRowHeight = 80;

    QRVBusinessDetailViewController();
    ~QRVBusinessDetailViewController() override;

    std::shared_ptr<QRVBusiness> business;
    QPointer<platform::ui::TableView> tableView;
    QPointer<platform::ui::Button> btnSubmitReview;
    // QRVCellHelperBusinessDetail, QRVCellHelperGeneral or QRVCellHelperBusinessListing values, one per row.
    std::vector<std::any> tableViewData;
    std::unique_ptr<QKTableViewSelfSizingAdapter> tableViewAdapter;
    std::vector<std::shared_ptr<QRVReview>> _reviewList;
    // The paging flags, cursor and page size come with QRVCloudPagedList.

    void setUpInstancesOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;

    void btnBackTouchUpInside() { closeScene(); }
    void btnSubmitReivewTouchUpInside();
    // Loads the reviews from the first page again, unless a page is loading.
    void refreshContentList();
    // The review the form stored shows at the top of the list at once; then the first page is read again.
    void showSubmittedReview(const std::shared_ptr<QRVReview>& review);

    // The address a contact row opens: a telephone number by its digits (and a leading "+"), an e-mail
    // address that is valid, a web address with http or https (https added when it has no scheme); none for
    // the postal address and for anything else.
    static std::optional<QUrl> contactURL(const QRVBusiness& business, ContactType type);
    // Whether the listing shows a row for that contact: its own field set and not blank.
    static bool hasContact(const QRVBusiness& business, ContactType type);

    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override;
    int qk_numberOfRowsInSection(int section) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_didSelectRowAt(platform::ui::TableView* tableView,
                           const platform::ui::IndexPath& indexPath) override;
    qreal qk_estimatedRowHeight(platform::ui::TableView* tableView) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void loadFirstPage();
    void startFromFirstPage();
    void requestPage();
    void reloadRows();
    void openContact(ContactType type);
};
