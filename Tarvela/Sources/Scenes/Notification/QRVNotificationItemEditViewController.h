#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>

#include <memory>

class QRVNotification;

namespace platform::ui {
class Button;
class TextView;
} // namespace platform::ui

// Lets an administrator correct the title or the message of one published notification in the cloud. Each
// tap on submit sends the text again; the screen changes nothing locally.
class QRVNotificationItemEditViewController : public QKViewController, public QRVFlowNavigationHandleable {
    Q_OBJECT
public:
    enum class UsingMode { editTitle, editMessage };

    QRVNotificationItemEditViewController();
    ~QRVNotificationItemEditViewController() override;

    std::shared_ptr<QRVNotification> notification;
    UsingMode usingMode = UsingMode::editTitle;

    // Outlets.
    QPointer<platform::ui::TextView> txvInput;
    QPointer<platform::ui::Button> btnSubmit;

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;

    void btnActionTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;
};
