#pragma once

#include "Managers/QRVAuthenticationManager.h"
#include "Platform/UI/Timer.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>

#include <optional>

class QLineEdit;
class QRVAuthMainMasterViewController;

namespace platform::ui {
class Button;
class Label;
}

// The display-name page: the name that comments and reviews will show, sent as typed. A saved name closes the
// scene; a name that cannot be saved says so and leaves the page to try again.
class QRVAuthUserFullnameInputViewController : public QKViewController {
    Q_OBJECT
public:
    static inline const QString kNameSaved = QStringLiteral("Cập nhật tên hiển thị thành công");
    static inline const QString kFailed = QStringLiteral("Đã có lỗi xảy ra, vui lòng thử lại");
    // A blank name (nothing that draws once spaces of every kind are removed) is not sent: the page says a
    // name is needed.
    static inline const QString kNameNeeded = QStringLiteral("Vui lòng nhập tên hiển thị");
    // Nor is a name of more than one line or with a hidden character (a control or direction mark, a joiner
    // outside an emoji or a word whose script writes one): the service takes no such name
    // (ServiceLimits::displayNameFault).
    static inline const QString kNameOneLine =
        QStringLiteral("Tên hiển thị chỉ gồm một dòng, không chứa ký tự ẩn hay ký tự điều khiển");
    // Why the page starts from less than the sign-in sheet's name (%1: "Facebook" or "Apple"), or from none.
    static inline const QString kSheetNameShortened =
        QStringLiteral("Tên từ %1 có ký tự ẩn hay ký tự điều khiển nên đã được bỏ bớt.");
    static inline const QString kSheetNameBlank = QStringLiteral("Tên từ %1 không có ký tự nào hiển thị được.");
    // The same for the name the account holds from an earlier rule.
    static inline const QString kHeldNameShortened =
        QStringLiteral("Tên hiển thị của tài khoản có ký tự ẩn hay ký tự điều khiển nên đã được bỏ bớt.");
    static inline const QString kHeldNameBlank =
        QStringLiteral("Tên hiển thị của tài khoản không có ký tự nào hiển thị được.");
    // Seconds from each appearance to the keyboard.
    static constexpr double kFocusDelay = 0.5;

    QRVAuthUserFullnameInputViewController();
    ~QRVAuthUserFullnameInputViewController() override;

    QPointer<QRVAuthMainMasterViewController> authMasterViewController;
    // Set before the page loads: the field starts with what can be kept of it, and a line says why (from the
    // sheet's provider, or of the account's own name when it has no provider).
    std::optional<QRVRefusedSheetName> refusedSheetName;
    // Outlets.
    platform::ui::Label* lblRefusedName = nullptr;
    QLineEdit* txfFullnameInput = nullptr;
    platform::ui::Button* btnSubmit = nullptr;

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    // The return key: accepted, and nothing more.
    bool textFieldShouldReturn(QLineEdit* textField) { return true; }

    // Actions.
    void btnSubmitTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidAppear(bool animated) override;
};
