/*
 * Builds a feedback record from the caller's text, the device's facts and any extra or user
 * attributes, and adds it to the "UserFeedbacks" collection. When there is a picture, it is first
 * uploaded as a JPEG under "UserFeedbacks/". A screenshot observation leads to the prompt, whose
 * two report buttons hand the screenshot to the registered form presenter, which then calls
 * sendFeedback. The progress overlay opens before any cloud call, and every path ends in the one
 * finish step. The kept upload is shared with pending callbacks, so a picture uploaded for a
 * record that failed is reused by the next send of the same image.
 */
#include "Managers/QKUserFeedbackManagerV2.h"

#include "Managers/QRVCloudFailure.h"
#include "Managers/QRVDataProviderManager.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Foundation/Log.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/StoreReview.h"
#include "Platform/UI/Window.h"
#include "QKKit/Extensions/QKApplicationExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Foundation/QKDispatchQueue.h"
#include "QKKit/Manager/QKGUIManager.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QUuid>

namespace cloud = platform::cloud;

namespace {

const QString kUserFeedbacks = QStringLiteral("UserFeedbacks");
const QString kPictureFolder = QStringLiteral("UserFeedbacks/");
constexpr int kJPEGQuality = 70;

// Process-wide storage for the form presenter. It stays empty until setFormPresenter runs, and
// while it is empty the prompt's buttons open nothing.
QKUserFeedbackManagerV2::FormPresenter& formPresenter() {
    static QKUserFeedbackManagerV2::FormPresenter presenter;
    return presenter;
}

// Extra attributes keep their value; a value the database cannot hold is left out (logged).
std::optional<cloud::Value> cloudValue(const QVariant& value) {
    // Nested maps convert entry by entry and drop unconvertible values without a log; sendFeedback
    // logs only a top-level attribute that yields none. Types not listed here, such as lists,
    // dates or unsigned 64-bit numbers, give none.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return cloud::Value(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return cloud::Value(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return cloud::Value(value.toDouble());
    case QMetaType::QString:
        return cloud::Value(value.toString());
    case QMetaType::QVariantMap: {
        cloud::Fields map;
        const QVariantMap entries = value.toMap();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (auto converted = cloudValue(it.value()))
                map.insert_or_assign(it.key(), std::move(*converted));
        return cloud::Value(std::move(map));
    }
    default:
        return std::nullopt;
    }
}

// Gives pixels, not points: a 390 by 844 screen at scale 3 gives "1170x2532", with fractional
// products truncated.
QString screenSizeText() {
    const QSizeF size = QKDeviceExtensions::screenSize();
    const qreal scale = QKDeviceExtensions::screenScale();
    return QString::number(qint64(size.width() * scale)) + QLatin1Char('x') +
           QString::number(qint64(size.height() * scale));
}

// Gives none for a null pixmap, or when encoding fails or writes nothing; otherwise JPEG bytes at
// quality 70.
std::optional<QByteArray> jpegData(const QPixmap& image) {
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.toImage().save(&buffer, "JPG", kJPEGQuality) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace

// Any value other than bug is stored as "Feedback".
QString QKUserFeedbackManagerV2::storedText(ReportType type) {
    return type == ReportType::bug ? QStringLiteral("Bug") : QStringLiteral("Feedback");
}

// Any value other than screenshotCapture is stored as "Directly".
QString QKUserFeedbackManagerV2::storedText(InvocationType type) {
    return type == InvocationType::screenshotCapture ? QStringLiteral("Screenshot")
                                                     : QStringLiteral("Directly");
}

QKUserFeedbackManagerV2& QKUserFeedbackManagerV2::shared() {
    static QKUserFeedbackManagerV2 manager;
    return manager;
}

// The kept upload lives in a shared slot, so upload and finish callbacks that run later can still
// write and clear it.
QKUserFeedbackManagerV2::QKUserFeedbackManagerV2()
    : m_keptPicture(std::make_shared<std::optional<QRVKeptUpload>>()) {}
QKUserFeedbackManagerV2::~QKUserFeedbackManagerV2() = default;

void QKUserFeedbackManagerV2::setFormPresenter(FormPresenter presenter) {
    formPresenter() = std::move(presenter);
}

// Only the first enabling call adds an observer; later ones, and every disabling call, return at
// once. The observer captures this, so the instance must outlive the observation.
void QKUserFeedbackManagerV2::setScreenshotFeedbackEnabled(bool enabled) {
    if (!enabled || m_screenshotObservation)
        return;
    m_screenshotObservation = platform::NotificationCenter::defaultCenter().addObserver(
        kUserDidTakeScreenshotNotification, nullptr,
        [this](const platform::Notification&) { userDidTakeScreenshot(); });
}

// Both a top view controller and a capture are needed; without either, the screenshot passes with
// no prompt.
void QKUserFeedbackManagerV2::userDidTakeScreenshot() {
    platform::ui::ViewController* top = QKApplicationExtensions::topMostViewController();
    if (!top)
        return;
    const std::optional<QPixmap> screenshot = captureScreenshot();
    if (!screenshot)
        return;
    showFeedbackPrompt(top, *screenshot);
}

std::optional<QPixmap> QKUserFeedbackManagerV2::captureScreenshot() {
    platform::ui::Window* window = platform::ui::Window::keyWindow();
    if (!window)
        return std::nullopt;
    // The pixmap is sized in device pixels and given the scale as its ratio, so rendering in
    // points fills it: 390 by 844 at scale 3 gives a 1170 by 2532 image.
    const QSizeF size = QKDeviceExtensions::screenSize();
    const qreal scale = QKDeviceExtensions::screenScale();
    QPixmap image((size * scale).toSize());
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black); // opaque, as the phone's screenshot context is
    window->render(&image);
    if (image.isNull())
        return std::nullopt;
    return image;
}

void QKUserFeedbackManagerV2::requestAppReview(const std::optional<QString>& appID) {
    Q_UNUSED(appID);
    platform::ui::StoreReview::requestReview();
}

void QKUserFeedbackManagerV2::showFeedbackPrompt(platform::ui::ViewController* from,
                                                 const QPixmap& screenshot) {
    if (!from)
        return;
    // This is a guarded pointer: if the presenting controller is gone by the time a button is
    // tapped, the choice does nothing.
    QPointer<platform::ui::ViewController> presenter = from;
    auto alert = QKGUIManager::alert(
        feedbackPromptTitle, feedbackPromptMessage,
        {feedbackPromptBugButton, feedbackPromptSuggestionButton, feedbackPromptCloseButton},
        [presenter, screenshot](int index) {
            // Button 0 opens the form as a bug report and 1 as feedback. Button 2 (close) and any
            // higher index only dismiss.
            if (index > 1 || !presenter || !formPresenter())
                return;
            formPresenter()(presenter, std::nullopt, InvocationType::screenshotCapture,
                            index == 0 ? ReportType::bug : ReportType::feedBack, screenshot);
        });
    from->present(std::move(alert), true);
}

QString QKUserFeedbackManagerV2::appVersion() {
    // An empty application version falls back to the one compiled in as TARVELA_VERSION.
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(TARVELA_VERSION) : version;
}

void QKUserFeedbackManagerV2::sendFeedback(const std::optional<UserAttributes>& userAttributes,
                                           InvocationType invocationType, ReportType reportType,
                                           const QString& content, const std::optional<QString>& email,
                                           const std::optional<QPixmap>& image,
                                           platform::ui::ViewController* from,
                                           std::function<void(bool)> completion) {
    Q_UNUSED(from);
    // Later entries replace earlier ones of the same key: a caller's attribute wins over a device fact, and
    // the content and e-mail always keep the caller's arguments.
    cloud::Fields record;
    record.insert_or_assign(QStringLiteral("invocationType"), storedText(invocationType));
    record.insert_or_assign(QStringLiteral("reportType"), storedText(reportType));
    record.insert_or_assign(QStringLiteral("systemName"), QKDeviceExtensions::platformName());
    record.insert_or_assign(QStringLiteral("systemVersion"), QKDeviceExtensions::platformVersion());
    record.insert_or_assign(QStringLiteral("screenSize"), screenSizeText());
    record.insert_or_assign(QStringLiteral("deviceModel"), QKDeviceExtensions::deviceName());
    record.insert_or_assign(QStringLiteral("appVersion"), appVersion());
    // Extra attributes go through cloudValue. One with no cloud form is logged and left out, and
    // the rest of the record still goes.
    if (extraAttributes) {
        for (auto it = extraAttributes->begin(); it != extraAttributes->end(); ++it) {
            if (auto value = cloudValue(it.value()))
                record.insert_or_assign(it.key(), std::move(*value));
            else
                platform::log("QKUserFeedbackManagerV2: extra attribute " + it.key() + " has no cloud form");
        }
    }
    if (userAttributes)
        for (auto it = userAttributes->begin(); it != userAttributes->end(); ++it)
            record.insert_or_assign(it.key(), it.value());
    record.insert_or_assign(QStringLiteral("content"), content);
    if (email)
        record.insert_or_assign(QStringLiteral("email"), *email);

    // The overlay opens here, before any early return, so every path below must reach finish,
    // which closes it.
    QKGUIManager::showIndicatorMaskWithMessage(kSendingText);

    // The single end of a send. On success it clears the kept picture. The caller then hears the
    // result before the overlay shows either success or the failure text that QRVCloudFailure
    // picks from the refused and general messages.
    auto finish = [completion, kept = m_keptPicture](std::optional<cloud::CloudError> error) {
        if (!error)
            kept->reset(); // named by the record now
        if (completion)
            completion(!error);
        if (error) {
            platform::log(QRVDataProviderManager::kFileStoreLogPrefix + error->localizedDescription());
            QKGUIManager::showIndicatorError(QRVCloudFailure::message(error, kRefusedText, kFailureText));
        } else {
            platform::log(QRVDataProviderManager::kFileStoreLogPrefix +
                          QStringLiteral("Submit UserFeedback success"));
            QKGUIManager::showIndicatorSuccess(kSuccessText);
        }
        QKGUIManager::hideIndicator();
    };
    auto* services = cloud::CloudServices::shared();
    // Without cloud services the failure is still posted through the main queue rather than given
    // at once, and the kept picture stays as it was.
    if (!services)
        return QKDispatchQueue::qk_mainAsync([finish] { finish(cloud::CloudError::unavailable()); });

    // The later steps touch nothing of the manager, so they run on whatever happens to it: the overlay
    // always closes.
    auto addRecord = [finish, record = std::move(record)](std::optional<QString> imagePath,
                                                          std::optional<QUrl> imageURL) mutable {
        // The services are looked up again because this may run later, after the upload's answer.
        auto* services = cloud::CloudServices::shared();
        if (!services)
            return finish(cloud::CloudError::unavailable());
        // The path names the picture to the service, which checks the address against it.
        if (imagePath && imageURL) {
            record.insert_or_assign(QStringLiteral("imagePath"), *imagePath);
            record.insert_or_assign(QStringLiteral("imageURL"), imageURL->toString(QUrl::FullyEncoded));
        }
        // The server stamps the creation time; the document is added with finish as its answer.
        record.insert_or_assign(QStringLiteral("createAt"), cloud::Value::serverTimestamp());
        services->documents().addDocument(kUserFeedbacks, std::move(record), finish);
    };

    // For the same image as a kept upload, the record names the stored picture again and nothing
    // is uploaded.
    if (image && *m_keptPicture && (*m_keptPicture)->serves(*image))
        return addRecord((*m_keptPicture)->path, (*m_keptPicture)->url);
    // With no image, or one that cannot be encoded, the record is sent without picture fields.
    const std::optional<QByteArray> picture = image ? jpegData(*image) : std::nullopt;
    if (!picture)
        return addRecord(std::nullopt, std::nullopt);
    // A picture that does not reach the file store fails the send: the person chose to send it.
    const QString path = kPictureFolder + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                         QStringLiteral(".jpg");
    // The address comes with the upload's answer: only the team may ask for a feedback picture's address.
    services->files().putData(
        *picture, path,
        [finish, addRecord, path, kept = m_keptPicture,
         upload = QRVKeptUpload::of(*image, path, {})](auto error, auto metadata) mutable {
            // An upload that reports no error but gives no metadata or an empty address becomes a
            // not-found failure, so no record names a picture without its address.
            if (!error && (!metadata || metadata->downloadURL.isEmpty()))
                error = cloud::CloudError::notFound(QStringLiteral("No download address."));
            if (error)
                return finish(error);
            // The picture is kept before the record is added. If adding fails, the next send of
            // the same image reuses this path and address; on success, finish clears it.
            upload.url = metadata->downloadURL;
            *kept = upload;
            addRecord(path, metadata->downloadURL);
        });
}
