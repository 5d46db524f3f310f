/*
 * Keeps the tracking answer and the device identifier in one JSON state file, and asks the person
 * through a single shared dialog. Requests are handled on the main queue. One that finds a stored
 * answer hears it at once. The others wait in the shared list, and all of them hear the stored
 * status when the dialog finishes or when there is no window to show it in. Every completion runs
 * later through the main queue, never inside the caller's call.
 */
#include "Platform/Ads/TrackingAuthorization.h"

#include "Platform/Cloud/JsonStateFile.h"
#include "Platform/Cloud/ServiceDialog.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/MainQueue.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QUuid>

#include <vector>

namespace platform::ads {

namespace {

using Completion = std::function<void(TrackingAuthorization::Status)>;
// Indexes of the dialog's two buttons, in the order they are passed to it.
constexpr int kDenyButton = 0;
constexpr int kAllowButton = 1;

cloud::JsonStateFile stateFile() {
    return cloud::JsonStateFile(
        QDir(platform::folders::library()).filePath(QStringLiteral("Ads/tracking.json")));
}

struct Prompt {
    QPointer<cloud::ServiceDialog> dialog;
    std::vector<Completion> waiting;
};

Prompt& prompt() {
    static Prompt prompt;
    return prompt;
}

void answerLater(const Completion& completion, TrackingAuthorization::Status status) {
    platform::mainqueue::async([completion, status] {
        if (completion)
            completion(status);
    });
}

// The whole state is read and written back, so the device identifier kept beside the status
// survives. Returns false, after logging, when the file cannot be written.
bool store(TrackingAuthorization::Status status) {
    const auto file = stateFile();
    QJsonObject state = file.read();
    state.insert("status", int(status));
    if (file.write(state))
        return true;
    platform::log(QStringLiteral("Tracking: could not save ") + file.path());
    return false;
}

void answerPrompt(int button) {
    // Any other value, such as the −1 used when there is no window, stores nothing, so the waiting
    // completions hear the status already kept.
    if (button == kAllowButton || button == kDenyButton)
        store(button == kAllowButton ? TrackingAuthorization::Status::Authorized
                                     : TrackingAuthorization::Status::Denied);
    const auto status = TrackingAuthorization::status();
    // The list is taken whole, so requests made later queue afresh.
    for (const Completion& completion : std::exchange(prompt().waiting, {}))
        answerLater(completion, status);
}

} // namespace

TrackingAuthorization::Status TrackingAuthorization::status() {
    // A missing value reads as 0, and any number outside 1 to 3 falls back to not determined.
    const int stored = stateFile().read().value("status").toInt();
    switch (stored) {
    case int(Status::Restricted):
    case int(Status::Denied):
    case int(Status::Authorized):
        return Status(stored);
    default:
        return Status::NotDetermined;
    }
}

void TrackingAuthorization::requestAuthorization(std::function<void(Status status)> completion) {
    platform::mainqueue::async([completion = std::move(completion)] {
        // Checked again on the main queue, since an answer may have been stored between the call
        // and now.
        const Status current = status();
        if (current != Status::NotDetermined)
            return answerLater(completion, current);
        prompt().waiting.push_back(completion);
        if (prompt().dialog)
            return; // the prompt on screen answers every request made meanwhile
        QWidget* window = cloud::ServiceOverlay::hostWindow();
        if (!window) {
            platform::log(QStringLiteral("Tracking: no window to ask for permission in"));
            return answerPrompt(-1);
        }
        const QString app = QGuiApplication::applicationDisplayName();
        prompt().dialog = new cloud::ServiceDialog(
            window,
            QStringLiteral("Cho phép “%1” theo dõi hoạt động của bạn trên ứng dụng và trang web của các công "
                           "ty khác?")
                .arg(app),
            QStringLiteral("Dữ liệu của bạn sẽ được dùng để hiển thị quảng cáo phù hợp hơn với bạn."),
            {{QStringLiteral("Yêu cầu ứng dụng không theo dõi"), QStringLiteral("trackingDenyButton")},
             {QStringLiteral("Cho phép"), QStringLiteral("trackingAllowButton")}});
        QObject::connect(prompt().dialog, &cloud::ServiceDialog::finished, &answerPrompt);
    });
}

bool TrackingAuthorization::setAuthorizedInSettings(bool authorized) {
    return store(authorized ? Status::Authorized : Status::Denied);
}

QString TrackingAuthorization::advertisingIdentifier() {
    if (status() != Status::Authorized)
        return QUuid().toString(QUuid::WithoutBraces).toUpper();
    return deviceIdentifier();
}

QString TrackingAuthorization::deviceIdentifier() {
    const auto file = stateFile();
    QJsonObject state = file.read();
    QString identifier = state.value("deviceIdentifier").toString();
    // A missing or unparsable identifier reads as a null UUID, so a new one is made and saved.
    // Later calls return the saved one.
    if (QUuid::fromString(identifier).isNull()) {
        identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        state.insert("deviceIdentifier", identifier);
        file.write(state);
    }
    return identifier;
}

} // namespace platform::ads
