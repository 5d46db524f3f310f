#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Platform/Cloud/CloudError.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QKLayoutConstraint;
class QPlainTextEdit;
class QRVBusiness;
class QRVReview;
class QRVReviewRatingInteractiveView;
class QRVTextRoomLabel;

namespace platform::ui {
class ActivityIndicator;
class Button;
class Label;
} // namespace platform::ui

// A signed-in person's one review of a teacher or school: one to five stars and a text. The form looks the
// person's review up first, whatever its status, and, when there is one, says what state it is in and edits
// it instead of adding a second; a listing of the person's own takes none. The service counts the listing's
// rating again within the review's write; the form then reads the counted values into the listing it was
// given, so the detail screen shows them without counting on the device.
class QRVReviewSubmitFormViewController : public QKViewController, public QRVFlowNavigationHandleable {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Viết đánh giá");
    static inline const QString kSubmitTitle = QStringLiteral("Gửi đánh giá");
    static inline const QString kContentPlaceholder =
        QStringLiteral("Chia sẻ trải nghiệm học lái xe của bạn...");
    static inline const QString kLookUpFailed =
        QStringLiteral("Không thể kết nối đến máy chủ, vui lòng kiểm tra kết nối mạng.");
    static inline const QString kRetry = QStringLiteral("Thử lại");
    static inline const QString kClose = QStringLiteral("Đóng");
    static inline const QString kPickRating = QStringLiteral("Vui lòng chọn xếp hạng");
    static inline const QString kEnterContent = QStringLiteral("Vui lòng nhập nội dung đánh giá");
    static inline const QString kSubmitted = QStringLiteral("Gửi đánh giá thành công");
    static inline const QString kSubmitFailed =
        QStringLiteral("Đã có lỗi xảy ra, vui lòng kiểm tra lại kết nối mạng.");
    // The service refused the review: sending it again as it is changes nothing.
    static inline const QString kSubmitRefused =
        QStringLiteral("Máy chủ không nhận đánh giá này. Vui lòng sửa nội dung rồi gửi lại.");
    static inline const QString kTooLongTitle = QStringLiteral("Đánh giá quá dài");
    static inline const QString kTooLongSubject = QStringLiteral("Mỗi đánh giá");
    // What the form says of the person's review, or why they cannot write one.
    static inline const QString kStateEditing =
        QStringLiteral("Bạn đã đánh giá nơi này. Gửi lại để sửa đánh giá của bạn.");
    static inline const QString kStateWaiting = QStringLiteral(
        "Đánh giá của bạn đang chờ duyệt nên chưa hiển thị công khai. Bạn vẫn có thể sửa đánh giá.");
    static inline const QString kStateHidden =
        QStringLiteral("Đánh giá của bạn đã bị quản trị viên ẩn nên không hiển thị công khai. Bạn vẫn có thể "
                       "sửa, nhưng đánh giá vẫn bị ẩn cho đến khi được duyệt lại.");
    static inline const QString kStateRejected = QStringLiteral(
        "Đánh giá của bạn đã bị từ chối nên không hiển thị công khai. Bạn vẫn có thể sửa, nhưng "
        "đánh giá vẫn không hiển thị cho đến khi được duyệt lại.");
    static inline const QString kOwnListing =
        QStringLiteral("Bạn không thể đánh giá nơi do chính bạn đăng ký.");

    QRVReviewSubmitFormViewController();
    ~QRVReviewSubmitFormViewController() override;

    // Whether the signed-in person registered the listing: they cannot review it.
    static bool isOwnListing(const QRVBusiness* business);

    // Outlets.
    QPointer<QWidget> viewContainer;
    QPointer<QWidget> viewRatingContainer;
    QPointer<QPlainTextEdit> txvContent;
    QPointer<QKLayoutConstraint> constraintTextViewBottom;
    QPointer<platform::ui::Button> btnSubmit;
    QPointer<platform::ui::ActivityIndicator> indicatorLoading;
    // The state of the person's review (waiting, hidden...); hidden when there is nothing to say.
    QPointer<platform::ui::Label> lblState;
    // Under the submit button: why the form cannot send (the person's own listing); hidden otherwise.
    QPointer<platform::ui::Label> lblSubmitReason;
    // The room the text has left under the service's limit, under the text.
    QPointer<QRVTextRoomLabel> lblTextRoom;

    // The listing reviewed: the detail screen's own object, so the refreshed rating shows there too.
    std::shared_ptr<QRVBusiness> business;
    // Called once the service's counted rating is in `business`, even when the form has closed by then.
    std::function<void()> didRefreshRating;
    // Called with the review once the service has stored it.
    std::function<void(const std::shared_ptr<QRVReview>&)> didSubmitReview;
    std::optional<qint64> _oldRating;
    bool _isSubmitGrandNewReview = false;
    std::shared_ptr<QRVReview> _review;
    QPointer<QRVReviewRatingInteractiveView> viewRatingInteractive;
    // A look-up is running or has succeeded; a failed one clears it so that "Thử lại" can ask again.
    bool _isDidReloadExistReview = false;

    void btnSubmitTouchUpInside() { submitReview(); }
    void btnBackTouchUpInside() { closeScene(); }

    void loadExistingReview();
    void reloadExistingReview();
    void submitReview();
    void handleSubmitResult(bool success, const std::shared_ptr<QRVReview>& review,
                            const std::optional<platform::cloud::CloudError>& error = std::nullopt);
    // Reads the rating the service counted into `business`.
    void updateBusinessRatingAggregates();

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    void setUpUIOnViewWillAppear() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;
    void keyboardWillShowWithSize(std::optional<QSizeF> size, std::optional<double> duration) override;
    void keyboardWillHideWithSize(std::optional<QSizeF> size, std::optional<double> duration) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void presentAlert(const QString& title, std::function<void()> onOK = {});
    void showLoading(bool loading);
    // The submit button as it can be used: blue, or grey while it cannot send.
    void setSubmitEnabled(bool enabled);
    // Says what state the loaded review is in; a listing of the person's own takes no review.
    void showReviewState();
};
