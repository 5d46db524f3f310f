#pragma once

#include "Managers/QRVKeptUpload.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QMap>
#include <QPixmap>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {
class ViewController;
}

// Feedback and store reviews: offers the feedback form after a screenshot (when enabled), shows the feedback
// prompt, asks the store for a review, and sends a feedback record with the device's facts to the cloud
// collection "UserFeedbacks", uploading its picture to the file store first. One shared instance for the
// process; main thread only.
class QKUserFeedbackManagerV2 {
public:
    enum class ReportType { feedBack = 1, bug = 2 };
    enum class InvocationType { screenshotCapture = 1, directly = 2 };
    // The texts a record stores: "Feedback", "Bug"; "Screenshot", "Directly".
    static QString storedText(ReportType type);
    static QString storedText(InvocationType type);

    using UserAttributes = QMap<QString, QString>;
    // Opens the feedback form; the form registers it, so that the prompt can open it.
    using FormPresenter = std::function<void(
        platform::ui::ViewController* from, const std::optional<UserAttributes>& userAttributes,
        InvocationType invocationType, ReportType reportType, const std::optional<QPixmap>& image)>;

    static QKUserFeedbackManagerV2& shared();
    QKUserFeedbackManagerV2();
    virtual ~QKUserFeedbackManagerV2();
    QKUserFeedbackManagerV2(const QKUserFeedbackManagerV2&) = delete;
    QKUserFeedbackManagerV2& operator=(const QKUserFeedbackManagerV2&) = delete;

    // Merged into every record (the launch puts "licenseType" here).
    static inline std::optional<QVariantMap> extraAttributes;

    static inline QString feedbackPromptTitle = QStringLiteral("Hãy giúp chúng tôi!");
    static inline QString feedbackPromptMessage = QStringLiteral(
        "Khi chức năng bị lỗi hoặc không hoạt động, hoặc nếu bạn có đề xuất hoặc ý tưởng hay muốn gửi "
        "cho admin.");
    static inline QString feedbackPromptBugButton = QStringLiteral("Gửi phản hồi, báo lỗi");
    static inline QString feedbackPromptSuggestionButton = QStringLiteral("Góp ý về ứng dụng");
    static inline QString feedbackPromptCloseButton = QStringLiteral("Thoát");
    static inline QString feedbackFormEmptyContentAlert =
        QStringLiteral("Vui lòng viết nội dung trước khi gửi");

    static inline const QString kSendingText = QStringLiteral("Đang gửi phản hồi...");
    static inline const QString kSuccessText =
        QStringLiteral("Gửi phản hồi thành công. Cám ơn những góp ý đáng giá của bạn!");
    static inline const QString kFailureText = QStringLiteral("Đã có lỗi xảy ra, vui lòng thử lại sau.");
    // The service refused what was sent: a retry changes nothing.
    static inline const QString kRefusedText = QStringLiteral(
        "Máy chủ không nhận phản hồi này. Vui lòng sửa nội dung hoặc ảnh đính kèm rồi gửi lại.");

    // The platform's user-did-take-screenshot notification.
    static inline const QString kUserDidTakeScreenshotNotification =
        QStringLiteral("UIApplicationUserDidTakeScreenshotNotification");

    static void setFormPresenter(FormPresenter presenter);

    // true: offer feedback after every screenshot; false does nothing (an observation already started stays).
    virtual void setScreenshotFeedbackEnabled(bool enabled);
    // Asks the store for its rating prompt, which the store may or may not show; the identifier is not used.
    virtual void requestAppReview(const std::optional<QString>& appID);
    // The prompt over the screen: report a bug, make a suggestion (each opens the form with the screenshot),
    // or close.
    virtual void showFeedbackPrompt(platform::ui::ViewController* from, const QPixmap& screenshot);
    // Sends one record; the completion hears true when the document was added. A picture that cannot be
    // stored fails the send; one uploaded for a send that failed after it goes again with the next send of
    // the same picture, without a second upload (QRVKeptUpload). The progress overlay shows the sending, then
    // the result.
    virtual void sendFeedback(const std::optional<UserAttributes>& userAttributes,
                              InvocationType invocationType, ReportType reportType, const QString& content,
                              const std::optional<QString>& email, const std::optional<QPixmap>& image,
                              platform::ui::ViewController* from, std::function<void(bool)> completion);

    // The key window as an opaque image at the screen's scale; none without a key window.
    static std::optional<QPixmap> captureScreenshot();
    // The bundle's short version string.
    static QString appVersion();

private:
    void userDidTakeScreenshot();

    platform::NotificationCenter::Token m_screenshotObservation;
    // The picture of the last send, uploaded while the record was not stored.
    std::shared_ptr<std::optional<QRVKeptUpload>> m_keptPicture;
};
