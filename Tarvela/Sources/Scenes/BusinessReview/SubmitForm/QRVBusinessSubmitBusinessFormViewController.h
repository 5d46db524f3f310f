#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Platform/Cloud/CloudError.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "QKKit/Base/QKViewController.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QRVBusiness;
struct QRVKeptBusinessPictures;
class QRVBusinessSubmitBusinessFormFieldInputTableViewCell;

namespace platform::ui {
class Button;
class Label;
class TableView;
} // namespace platform::ui

// A teacher's or school's own listing, new or edited: the pictures, the kind, the name, the introduction, the
// contacts, the divisions. The form looks the person's listing up once it shows and fills its model (the
// record being edited, or a new one) from it; the rows show and change that model, and the checks read the
// model, so a row never scrolled into view still counts with what it holds. A submitted listing waits for
// moderation before it shows in the directory.
class QRVBusinessSubmitBusinessFormViewController : public QKViewController,
                                                    public QRVFlowNavigationHandleable,
                                                    public platform::ui::TableViewDataSource,
                                                    public platform::ui::TableViewDelegate {
    Q_OBJECT
public:
    enum class CellType {
        imageProfile,
        name,
        type,
        sectionTitleInstruction,
        instruction,
        sectionTitleContact,
        phone,
        email,
        website,
        address,
        divisionPicker,
        sectionTitleCert,
        certPicker
    };
    static QString rawValue(CellType type);
    static constexpr qreal kEstimatedRowHeight = 54;

    static inline const QString kTitle = QStringLiteral("Đăng ký thông tin");
    // The title while the person's listing registered before is edited.
    static inline const QString kEditTitle = QStringLiteral("Cập nhật thông tin");
    // Over the rows of the person's listing that moderation rejected.
    static inline const QString kRejectedState =
        QStringLiteral("Hồ sơ của bạn đã bị từ chối nên không hiển thị công khai. Vui lòng sửa lại thông tin "
                       "rồi gửi để được duyệt lại.");
    static inline const QString kSubmitTitle = QStringLiteral("Gửi");
    static inline const QString kLookUpFailed =
        QStringLiteral("Không thể kết nối đến máy chủ, vui lòng kiểm tra kết nối mạng.");
    static inline const QString kPickKind = QStringLiteral("Chọn phân loại");
    static inline const QString kChoose = QStringLiteral("Chọn");
    static inline const QString kTeacher = QStringLiteral("Giáo viên");
    static inline const QString kSchool = QStringLiteral("Trường/Trung tâm");
    static inline const QString kProvincePlaceholder = QStringLiteral("Tỉnh/TP");
    static inline const QString kDistrictPlaceholder = QStringLiteral("Quận/Huyện");
    static inline const QString kWardPlaceholder = QStringLiteral("Phường/Xã");
    static inline const QString kProvinceFirst = QStringLiteral("Vui lòng chọn Tỉnh/Thành phố trước");
    static inline const QString kDistrictFirst = QStringLiteral("Vui lòng chọn Quận/Huyện trước");
    static inline const QString kWorking = QStringLiteral("Đang xử lý...");
    static inline const QString kSubmitted = QStringLiteral("Đăng ký thành công");
    static inline const QString kSubmittedMessage = QStringLiteral(
        "Bạn đã đăng ký thông tin thành công. Thông tin của bạn đang được kiểm duyệt, chúng tôi sẽ "
        "phản hồi kết quả đến bạn thông qua email sớm nhất cỏ thể.\nCám ơn bạn");
    // Saved, but moderation disabled the listing: it stays hidden whatever is changed.
    static inline const QString kSaved = QStringLiteral("Đã lưu thông tin");
    static inline const QString kSavedDisabledMessage = QStringLiteral(
        "Thông tin của bạn đã được lưu. Hồ sơ này đang bị quản trị viên tạm ẩn nên chưa hiển thị công khai; "
        "chúng tôi sẽ liên hệ với bạn qua email.");
    // Saved, with the status the service stored being neither waiting nor disabled (or not read back).
    static inline const QString kSavedMessage = QStringLiteral("Thông tin của bạn đã được lưu.");
    static inline const QString kFailed = QStringLiteral("Đã có lỗi xảy ra");
    static inline const QString kFailedMessage = QStringLiteral(
        "Vui lòng kiểm tra lại kết nối mạng hoặc thử lại sau một thời gian. Cám ơn vì sự thông "
        "cảm của bạn.");
    // The service refused what was sent: sending it again as it is changes nothing.
    static inline const QString kRefusedMessage = QStringLiteral(
        "Máy chủ không nhận thông tin này (ví dụ vì có mục quá dài hoặc ảnh không hợp lệ). Vui lòng sửa lại "
        "rồi gửi.");
    // The service refused one field, which it named: the form names it in turn ("Địa chỉ").
    static inline const QString kRefusedFieldMessage =
        QStringLiteral("Máy chủ không nhận mục “%1” (ví dụ vì quá dài hoặc sai định dạng). Vui lòng sửa lại "
                       "rồi gửi.");

    QRVBusinessSubmitBusinessFormViewController();
    ~QRVBusinessSubmitBusinessFormViewController() override;

    bool _isDidReceivedExistBusinessData = false;
    std::shared_ptr<QRVBusiness> editingBusiness;
    bool _isEditingMode = false;
    std::optional<QPixmap> _curPickedProfileImage;
    std::optional<QPixmap> _curPickedCertImage;
    // What a failed "Gửi" uploaded of the picked pictures: the next one sends it again without an upload.
    std::shared_ptr<QRVKeptBusinessPictures> _keptPictures;
    QPointer<platform::ui::Button> btnSubmit;
    QPointer<platform::ui::TableView> tableView;
    // Over the rows: what state the listing being edited is in; none when there is nothing to say.
    QPointer<platform::ui::Label> lblState;
    bool _isDidGetExistBusiness = false;

    // Empty until the look-up has answered.
    std::vector<CellType> rowTypes() const;
    void loadExistingBusiness();
    // The checks in order; the first that fails shows its alert and answers false.
    bool validateForm();
    void submitForm();

    // Actions.
    void btnBackTouchUpInside();
    void btnSubmitTouchUpInside() { submitForm(); }
    void btnProfileImagePickerTouchUpInside() { pickImage(true); }
    void btnCertImagePickerTouchUpInside() { pickImage(false); }
    void btnBusinessTypeTouchUpInside();
    void btnProvincePickerTouchUpInside(QWidget* sender);
    void btnDistrictPickerTouchUpInside(QWidget* sender);
    void btnWardTouchUpInside(QWidget* sender);

    void setUpHeaderFooterBarsStatus() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;

    int numberOfRows(platform::ui::TableView* tableView, int section) override;
    std::unique_ptr<platform::ui::TableViewCell>
    cellForRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void didSelectRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    qreal estimatedHeightForRow(platform::ui::TableView* tableView,
                                const platform::ui::IndexPath& indexPath) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void pickImage(bool profile);
    void reloadRows();
    // The title and the state line for the listing the look-up found (or none).
    void showListingState();
    void presentAlert(const QString& title, const std::optional<QString>& message,
                      std::function<void()> onOK);
    // Why a submission failed: the field the service refused, or what kind of failure it was.
    void presentRefusal(const std::optional<platform::cloud::CloudError>& error);
    // Scrolls the row into view and puts the keyboard in its input.
    void focusRow(CellType type);
    std::unique_ptr<QRVBusinessSubmitBusinessFormFieldInputTableViewCell> makeCell(CellType type);
};
