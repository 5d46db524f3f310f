#pragma once

#include "Managers/QKUserFeedbackManagerV2.h"
#include "Platform/UI/ViewController.h"

#include <QPixmap>
#include <QPointer>

#include <optional>

class QLabel;
class QRVTextRoomLabel;
class QLineEdit;
class QPlainTextEdit;

namespace platform::ui {
class Button;
}

// The form on which a person writes feedback: a text, an optional e-mail address and an optional picture (the
// screenshot that led here, or a photo from the library). It is presented inside a navigation controller of
// its own and hands the feedback to the feedback manager. It closes when the feedback was sent; a failed send
// keeps it open with everything the person wrote.
class QKUserFeedbackFormViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    static inline const QString kBugTitle = QStringLiteral("Báo lỗi");
    static inline const QString kFeedbackTitle = QStringLiteral("Gửi phản hồi");
    static inline const QString kTooLongTitle = QStringLiteral("Phản hồi quá dài");
    static inline const QString kTooLongSubject = QStringLiteral("Mỗi phản hồi");

    QKUserFeedbackFormViewController();
    ~QKUserFeedbackFormViewController() override;

    // The form from its nib, wrapped as the root of a new navigation controller and presented from the
    // screen.
    static void present(platform::ui::ViewController* from,
                        const std::optional<QKUserFeedbackManagerV2::UserAttributes>& userAttributes,
                        QKUserFeedbackManagerV2::InvocationType invocationType,
                        QKUserFeedbackManagerV2::ReportType reportType, const std::optional<QPixmap>& image);

    std::optional<QKUserFeedbackManagerV2::UserAttributes> userAttributes;
    QKUserFeedbackManagerV2::InvocationType invocationType =
        QKUserFeedbackManagerV2::InvocationType::directly;
    QKUserFeedbackManagerV2::ReportType reportType = QKUserFeedbackManagerV2::ReportType::feedBack;

    // Outlets.
    QPointer<QPlainTextEdit> txvContent;
    // The room the text has left under the service's limit, under the text.
    QPointer<QRVTextRoomLabel> lblTextRoom;
    QPointer<QLineEdit> txfEmail;
    QPointer<QLabel> imgImage;
    QPointer<platform::ui::Button> btnChooseImage;

    // The picture to send.
    const std::optional<QPixmap>& selectedImage() const { return _selectedImage; }
    void setSelectedImage(const std::optional<QPixmap>& image);

    virtual void chooseImage();
    virtual void sendFeedback();
    // Content with something besides spaces, within the service's limit, is valid; otherwise an alert asks
    // for it (or says what is too long) and the text gets the focus again.
    virtual bool validateContent();

    void btnBackTouchUpInside();
    void btnSendTouchUpInside();
    void btnChooseImageTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelectedImage();
    void close();

    std::optional<QPixmap> _selectedImage;
};
