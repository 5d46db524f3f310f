/*
 * Lets the signed-in person create their one listing, or edit it if they already have one. On the
 * first appearance the form looks the listing up; until the answer comes, rowTypes is empty and
 * submit stays disabled. Cells are rebuilt from editingBusiness on every reload, and every input
 * writes straight into that model, so the reload that follows a pick loses no typed text.
 * Submitting runs validateForm's ordered checks, fills the derived fields and sends the model with
 * any picked pictures. The stored status then chooses the message, and a refusal that names a
 * field leads back to its row.
 */
#include "Scenes/BusinessReview/SubmitForm/QRVBusinessSubmitBusinessFormViewController.h"

#include "Common/QKImagePicker.h"
#include "Common/QRVAnalyticManager.h"
#include "Common/QRVColor.h"
#include "Common/QRVGUIManager.h"
#include "CustomUI/View/QRVBusinessImage.h"
#include "CustomUI/View/QRVTextRoomLabel.h"
#include "Data/QRVDistrict.h"
#include "Data/QRVProvince.h"
#include "Data/QRVWard.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVCloudFailure.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVGAIEventName.h"
#include "Managers/QRVUser.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "QKKit/Base/QKTableScreenView.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"
#include "QKKit/Manager/QKActionSheetButton.h"
#include "QKKit/Manager/QKAlertV2Button.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionManager.h"
#include "Scenes/BusinessReview/SubmitForm/QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell.h"
#include "Scenes/Setting/QRVBackBarButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using platform::ui::IndexPath;
using platform::ui::TableView;
using Cell = QRVBusinessSubmitBusinessFormFieldInputTableViewCell;
using DivisionCell = QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell;
using CellType = QRVBusinessSubmitBusinessFormViewController::CellType;

namespace {

// Used as both the button's title and its identifier in presentAlert.
const QString kOK = QStringLiteral("OK");
// Square, so addImage draws the profile picture as a circle.
constexpr int kProfileSide = 88;

// An absent value counts as blank, and so does one made only of spaces: "   " is blank, " a " is
// not. Only the space character is removed, so a tab or a newline alone is not blank.
bool isBlank(const std::optional<QString>& text) {
    return !text || QString(*text).remove(QLatin1Char(' ')).isEmpty();
}

// An emptied input clears the model field to nullopt instead of storing an empty string, so
// isBlank and the limit checks treat it as absent.
std::optional<QString> typed(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The model field a text row edits; none for the other rows.
std::optional<QString>* textField(QRVBusiness& business, CellType type) {
    switch (type) {
    case CellType::name:
        return &business.name;
    case CellType::instruction:
        return &business.instruction;
    case CellType::phone:
        return &business.phone;
    case CellType::email:
        return &business.email;
    case CellType::website:
        return &business.website;
    case CellType::address:
        return &business.address;
    default:
        return nullptr;
    }
}

// One text row of the form. The same table drives makeCell, the limit checks in validateForm and
// fieldOfRefusal.
struct TextRow {
    CellType type;
    const char* caption;
    const char* placeholder;
    // The service's limit the row's text is held to and counted against; none for the website.
    std::optional<QRVTextLimit> limit;
    // The field the service stores the text in, and what the form's messages call it.
    const char* field;
    const char* subject;
};

// The instruction row has no caption because the section title row above it serves as one. The
// website row has no limit, so it gets no room label and no length check.
const TextRow kTextRows[] = {
    {CellType::name, "Tên", "Tên giáo viên hoặc trường/trung tâm", QRVTextLimits::kName, "name", "Tên"},
    {CellType::instruction, nullptr, "Các hạng bằng đào tạo, học phí, thời gian học...",
     QRVTextLimits::kProse, "instruction", "Thông tin đào tạo"},
    {CellType::phone, "Số điện thoại", "Số điện thoại", QRVTextLimits::kPhone, "phone", "Số điện thoại"},
    {CellType::email, "Email", "Email", QRVTextLimits::kEmail, "email", "Email"},
    {CellType::website, "Website", "Website (không bắt buộc)", std::nullopt, "website", "Website"},
    {CellType::address, "Địa chỉ", "Số nhà, đường", QRVTextLimits::kStreetAddress, "address", "Địa chỉ"},
};

// What the form calls a field the service names in a refusal, and the row that edits it (the name's folded
// copy is the name's); none for a field the form does not know.
std::optional<std::pair<QString, std::optional<CellType>>> fieldOfRefusal(const QString& field) {
    // The first row whose field matches wins. "nameU", the folded copy that submitForm derives,
    // maps back to the name row.
    for (const TextRow& row : kTextRows)
        if (field == QLatin1String(row.field) ||
            (row.type == CellType::name && field == QLatin1String("nameU")))
            return std::pair{QString::fromUtf8(row.subject), std::optional(row.type)};
    // Fields with no text row: the form can name them in a message, but there is no row to put the
    // keyboard in.
    static const std::pair<const char*, const char*> others[] = {
        {"type", "Phân loại"},
        {"avatarPath", "Hình đại diện"},
        {"avatarURL", "Hình đại diện"},
        {"certificatePath", "Hình giấy phép, chứng nhận"},
        {"certificateURL", "Hình giấy phép, chứng nhận"},
        {"provinceName", "Tỉnh/Thành phố"},
        {"districtName", "Quận/Huyện"},
        {"wardName", "Phường/Xã"},
    };
    for (const auto& [key, subject] : others)
        if (field == QLatin1String(key))
            return std::pair{QString::fromUtf8(subject), std::optional<CellType>()};
    // An unknown field returns nothing, and presentRefusal then falls back to its general message.
    return std::nullopt;
}

// A card with a picture sign on it, for a certificate not picked yet, in the form's look.
QPixmap certificatePlaceholder(platform::ui::InterfaceStyle style) {
    // A 600 by 380 card. Its fill is a two-colour platform Color resolved for the interface style
    // passed in, so it follows the table's light or dark look.
    QPixmap pixmap(600, 380);
    pixmap.fill(platform::ui::Color(QColor(0xE5, 0xE5, 0xEA), QColor(0x2C, 0x2C, 0x2E)).resolved(style));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8E, 0x8E, 0x93), 8));
    // The frame spans 230 to 370 across and 120 to 230 down, so its centre is (300, 175), the same
    // point as the circle's.
    p.drawRoundedRect(QRectF(230, 120, 140, 110), 12, 12);
    p.drawEllipse(QPointF(300, 175), 28, 28);
    return pixmap;
}

void showPicture(QLabel* view, const std::optional<QUrl>& url, const QPixmap& placeholder) {
    platform::net::ImageLoader& loader = platform::net::ImageLoader::shared();
    // Any load still running for this label is cancelled before the new one starts, since cells
    // are rebuilt on every reload.
    loader.cancel(view);
    // An address that isPictureAddress rejects is dropped, and the label then shows only the
    // placeholder.
    loader.setImage(view, QRVDataProviderManager::isPictureAddress(url) ? url : std::nullopt, placeholder,
                    platform::net::ImageLoader::RefreshCached);
}

std::optional<QString> currentUID() {
    // With no signed-in account there is no uid, and loadExistingBusiness stops without a look-up.
    const std::shared_ptr<platform::cloud::User> account = QRVUser::currentFirUser();
    return account ? std::optional<QString>(account->uid()) : std::nullopt;
}

} // namespace

// Indexed by the enum's value, so this array must keep the order of CellType's declaration, with
// certPicker last at index 12. The name is used as the cell's reuse identifier.
QString QRVBusinessSubmitBusinessFormViewController::rawValue(CellType type) {
    static const char* const names[] = {"imageProfile",   "name",
                                        "type",           "sectionTitleInstruction",
                                        "instruction",    "sectionTitleContact",
                                        "phone",          "email",
                                        "website",        "address",
                                        "divisionPicker", "sectionTitleCert",
                                        "certPicker"};
    return QString::fromLatin1(names[int(type)]);
}

// Shared, so submitBusiness, which receives it, and the destructor work on the same record of
// uploaded pictures.
QRVBusinessSubmitBusinessFormViewController::QRVBusinessSubmitBusinessFormViewController()
    : _keptPictures(std::make_shared<QRVKeptBusinessPictures>()) {}

QRVBusinessSubmitBusinessFormViewController::~QRVBusinessSubmitBusinessFormViewController() {
    // Pictures uploaded for a listing that was never stored are shown nowhere.
    QRVDataProviderManager::dropKeptPictures(*_keptPictures);
}

// MARK: - Life cycle

std::unique_ptr<QWidget> QRVBusinessSubmitBusinessFormViewController::loadView() {
    // qk_tableScreenView builds the screen around a table and stores that table in tableView,
    // which every later method uses.
    std::unique_ptr<QWidget> view = qk_tableScreenView(QKViewController::loadView(), tableView);
    tableView->setShowsSeparators(false);
    return view;
}

void QRVBusinessSubmitBusinessFormViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    setTitle(kTitle);
    // Rows size themselves to their content; the estimate is used until a row has been laid out.
    tableView->setRowHeight(TableView::AutomaticDimension);
    tableView->setEstimatedRowHeight(kEstimatedRowHeight);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    btnSubmit = new platform::ui::Button(kSubmitTitle);
    btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    btnSubmit->setFlat(true);
    btnSubmit->setFont(QKFontExtensions::font_SystemSemiBold(17));
    btnSubmit->setStyleSheet(QStringLiteral("border: none;"));
    platform::ui::setTextColor(btnSubmit, QRVColor::appBlue());
    // Stays disabled until loadExistingBusiness gets a successful answer, so nothing can be sent
    // before the model exists.
    btnSubmit->setEnabled(false);
    connect(btnSubmit, &platform::ui::Button::touchUpInside, this,
            &QRVBusinessSubmitBusinessFormViewController::btnSubmitTouchUpInside);
    navigationItem()->setRightBarButtonItem(platform::ui::BarButtonItem::custom(btnSubmit));
    auto* back = new QRVBackBarButton;
    back->setObjectName(QStringLiteral("btnBack"));
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVBusinessSubmitBusinessFormViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
}

void QRVBusinessSubmitBusinessFormViewController::setUpHeaderFooterBarsStatus() {
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

std::optional<platform::ui::Color> QRVBusinessSubmitBusinessFormViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_background();
}

void QRVBusinessSubmitBusinessFormViewController::viewDidAppear(bool animated) {
    QKViewController::viewDidAppear(animated);
    // Called on every appearance, including after a picker closes; loadExistingBusiness's flag
    // keeps the look-up to one per form.
    loadExistingBusiness();
}

// Dismisses the whole navigation stack the form is shown in, both after a save and on the back
// button.
void QRVBusinessSubmitBusinessFormViewController::btnBackTouchUpInside() {
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->dismiss(true);
}

// MARK: - The person's listing

void QRVBusinessSubmitBusinessFormViewController::loadExistingBusiness() {
    // The flag is set before the request, even when there is no uid, so a failed or missing
    // look-up is never repeated by this form.
    if (_isDidGetExistBusiness)
        return;
    _isDidGetExistBusiness = true;
    const std::optional<QString> uid = currentUID();
    // Without an account the form stays empty: no rows and a disabled submit button.
    if (!uid)
        return;
    QRVDataProviderManager::getMyBusiness(
        uid, [form = QPointer(this)](bool success, std::shared_ptr<QRVBusiness> business) {
            // The form may be gone before the answer arrives; the QPointer is then null.
            if (!form)
                return;
            // On failure the form stays empty and the flag stays set, so this form instance does
            // not ask again.
            if (!success) {
                form->presentAlert(kLookUpFailed, std::nullopt, {});
                return;
            }
            // No listing found means create mode, with a new empty record to fill.
            form->_isEditingMode = business != nullptr;
            form->editingBusiness = business ? business : std::make_shared<QRVBusiness>();
            // The model is set before the flag and the reload, because rowTypes returns nothing
            // without the flag and cellForRow returns blank cells without a model.
            form->btnSubmit->setEnabled(true);
            form->_isDidReceivedExistBusinessData = true;
            form->showListingState();
            form->reloadRows();
        });
}

void QRVBusinessSubmitBusinessFormViewController::showListingState() {
    setTitle(_isEditingMode ? kEditTitle : kTitle);
    // A header shows only when an edited listing is rejected; in every other case a header from
    // before is removed.
    const bool rejected = _isEditingMode && editingBusiness &&
                          editingBusiness->publishStatus == QRVContentEnableStatus::rejected;
    if (!rejected) {
        tableView->setTableHeaderView(nullptr);
        return;
    }
    auto header = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(header.get());
    layout->setContentsMargins(16, 12, 16, 4);
    // A new label is made each time the header is rebuilt, and lblState points to the newest one.
    lblState = new platform::ui::Label(kRejectedState);
    lblState->setObjectName(QStringLiteral("lblState"));
    lblState->setNumberOfLines(0);
    lblState->setFont(QKFontExtensions::font_SystemRegular(15));
    lblState->setTextColor(QKColorExtensions::qk_labelSecondary());
    layout->addWidget(lblState);
    tableView->setTableHeaderView(std::move(header));
}

// Empty until the look-up succeeds. After that every CellType from 0 to certPicker, in declaration
// order, so certPicker must stay the last value.
std::vector<CellType> QRVBusinessSubmitBusinessFormViewController::rowTypes() const {
    if (!_isDidReceivedExistBusinessData)
        return {};
    std::vector<CellType> rows;
    for (int i = 0; i <= int(CellType::certPicker); ++i)
        rows.push_back(CellType(i));
    return rows;
}

void QRVBusinessSubmitBusinessFormViewController::reloadRows() {
    tableView->reloadData();
}

// MARK: - Rows

int QRVBusinessSubmitBusinessFormViewController::numberOfRows(TableView*, int) {
    // Zero until the look-up answers, so the table stays empty.
    return int(rowTypes().size());
}

qreal QRVBusinessSubmitBusinessFormViewController::estimatedHeightForRow(TableView*, const IndexPath&) {
    return kEstimatedRowHeight;
}

void QRVBusinessSubmitBusinessFormViewController::didSelectRow(TableView*, const IndexPath&) {
    // Tapping a row only closes the keyboard; the inputs and buttons inside rows do the work.
    endEditing();
}

std::unique_ptr<platform::ui::TableViewCell>
QRVBusinessSubmitBusinessFormViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    const std::vector<CellType> rows = rowTypes();
    // An index out of range, or a missing model, gets a plain empty cell.
    if (indexPath.row < 0 || indexPath.row >= int(rows.size()) || !editingBusiness)
        return std::make_unique<platform::ui::TableViewCell>();
    return makeCell(rows[size_t(indexPath.row)]);
}

std::unique_ptr<Cell> QRVBusinessSubmitBusinessFormViewController::makeCell(CellType type) {
    QRVBusiness& record = *editingBusiness;
    const QString identifier = rawValue(type);
    // Only the division row uses the subclass; the static_cast in the divisionPicker case relies
    // on this.
    std::unique_ptr<Cell> cell = type == CellType::divisionPicker ? std::make_unique<DivisionCell>(identifier)
                                                                  : std::make_unique<Cell>(identifier);
    // Section title rows call no add method, so this lambda gives them their own layout with a
    // larger top margin.
    auto sectionTitle = [&](const QString& text) {
        auto* label = new platform::ui::Label(text);
        label->setFont(QKFontExtensions::font_SystemBold(20));
        platform::ui::setTextColor(label, QKColorExtensions::qk_label());
        auto* layout = new QVBoxLayout(cell->contentView());
        layout->setContentsMargins(16, 16, 16, 2);
        layout->addWidget(label);
    };
    switch (type) {
    case CellType::imageProfile:
        cell->addImage(kProfileSide, kProfileSide);
        // A picture picked in this form wins over the stored one, until the form is sent.
        if (_curPickedProfileImage)
            cell->imgImage->setPixmap(*_curPickedProfileImage);
        else
            QRVBusinessImage::showAvatar(cell->imgImage, record.avatarURL);
        connect(cell->btnAction, &platform::ui::Button::touchUpInside, this,
                &QRVBusinessSubmitBusinessFormViewController::btnProfileImagePickerTouchUpInside);
        break;
    case CellType::certPicker:
        // 300 by 190 is not square, so the certificate picture gets rounded corners, not a circle.
        cell->addImage(300, 190);
        if (_curPickedCertImage)
            cell->imgImage->setPixmap(*_curPickedCertImage);
        else
            showPicture(cell->imgImage, record.certificateURL,
                        certificatePlaceholder(platform::ui::effectiveInterfaceStyle(tableView)));
        connect(cell->btnAction, &platform::ui::Button::touchUpInside, this,
                &QRVBusinessSubmitBusinessFormViewController::btnCertImagePickerTouchUpInside);
        break;
    case CellType::type:
        cell->addCaption(QStringLiteral("Phân loại"));
        cell->addPickerTitle();
        // No type yet shows kChoose; any type other than teacher is shown as a school.
        cell->lblTitle->setText(!record.type                               ? kChoose
                                : *record.type == QRVBusinessType::teacher ? kTeacher
                                                                           : kSchool);
        connect(cell->btnAction, &platform::ui::Button::touchUpInside, this,
                &QRVBusinessSubmitBusinessFormViewController::btnBusinessTypeTouchUpInside);
        break;
    case CellType::sectionTitleInstruction:
        sectionTitle(QStringLiteral("Thông tin đào tạo"));
        break;
    case CellType::sectionTitleContact:
        sectionTitle(QStringLiteral("Thông tin liên lạc"));
        break;
    case CellType::sectionTitleCert:
        sectionTitle(QStringLiteral("Giấy phép, chứng nhận"));
        break;
    case CellType::divisionPicker: {
        auto* division = static_cast<DivisionCell*>(cell.get());
        // A chosen name shows as the title with an empty subtitle; with no name the title is the
        // placeholder and the subtitle is kChoose.
        auto show = [](platform::ui::Label* title, platform::ui::Label* subtitle,
                       const std::optional<QString>& name, const QString& placeholder) {
            title->setText(name ? *name : placeholder);
            subtitle->setText(name ? QString() : kChoose);
        };
        show(division->lblProvince, division->lblProviceSubtitle, record.provinceName, kProvincePlaceholder);
        show(division->lblDistrict, division->lblDistrictSubtitle, record.districtName, kDistrictPlaceholder);
        show(division->lblWard, division->lblWardSubtitle, record.wardName, kWardPlaceholder);
        // Each lambda passes its own button, so the picker knows which control it was opened from.
        connect(division->btnProvince, &platform::ui::Button::touchUpInside, this,
                [this, sender = division->btnProvince] { btnProvincePickerTouchUpInside(sender); });
        connect(division->btnDistrict, &platform::ui::Button::touchUpInside, this,
                [this, sender = division->btnDistrict] { btnDistrictPickerTouchUpInside(sender); });
        connect(division->btnWard, &platform::ui::Button::touchUpInside, this,
                [this, sender = division->btnWard] { btnWardTouchUpInside(sender); });
        break;
    }
    default:
        // A type with no entry in kTextRows gets an empty cell here.
        for (const TextRow& row : kTextRows) {
            if (row.type != type)
                continue;
            if (row.caption)
                cell->addCaption(QString::fromUtf8(row.caption));
            // Never null here: textField handles every type that appears in kTextRows.
            std::optional<QString>* field = textField(record, type);
            const QString placeholder = QString::fromUtf8(row.placeholder);
            // Every keystroke goes into the model, so what is typed outlives the row's cell.
            if (type == CellType::instruction) {
                QPlainTextEdit* input = cell->addTextView(placeholder);
                input->setPlainText(field->value_or(QString()));
                // The lambda holds editingBusiness, so the record that field points into stays
                // alive even if editingBusiness is later replaced.
                connect(input, &QPlainTextEdit::textChanged, this,
                        [business = editingBusiness, field, input] { *field = typed(input->toPlainText()); });
            } else {
                QLineEdit* input = cell->addTextField(placeholder);
                input->setText(field->value_or(QString()));
                // textEdited fires only on the person's edits, not on the setText above, so
                // filling the field does not write to the model.
                connect(input, &QLineEdit::textEdited, this,
                        [business = editingBusiness, field](const QString& text) { *field = typed(text); });
            }
            // A row with no limit, the website, gets no room label.
            if (row.limit)
                cell->addTextRoom(*row.limit);
        }
        break;
    }
    return cell;
}

// Scrolls a row into view only when it is partly hidden, then puts the keyboard in its input.
// Example: a row spanning 600 to 700, with offset 0 and a 500-point viewport, ends below the view,
// so it is scrolled to the middle.
void QRVBusinessSubmitBusinessFormViewController::focusRow(CellType type) {
    const std::vector<CellType> rows = rowTypes();
    const auto found = std::find(rows.begin(), rows.end(), type);
    if (found == rows.end())
        return;
    const IndexPath path{0, int(found - rows.begin())};
    // A field already in full view stays where the person sees it.
    const QRectF row = tableView->rectForRow(path);
    const qreal top = tableView->contentOffset().y();
    if (row.top() < top || row.bottom() > top + tableView->viewport()->height())
        tableView->scrollToRow(path, TableView::ScrollPosition::Middle, false);
    // If the table hands back no cell, or a cell of another class, the row is only scrolled to and
    // nothing gets focus.
    auto* cell = qobject_cast<Cell*>(tableView->cellForRow(path));
    if (!cell)
        return;
    // A text box is preferred, as in addTextRoom; a picker row has neither input and gets no
    // focus.
    if (cell->txvInput)
        cell->txvInput->setFocus(Qt::OtherFocusReason);
    else if (cell->txfInput)
        cell->txfInput->setFocus(Qt::OtherFocusReason);
}

// MARK: - Pickers

void QRVBusinessSubmitBusinessFormViewController::pickImage(bool profile) {
    // The picker is shared, so each call replaces its completion block with one for this pick.
    QKImagePicker& picker = QKImagePicker::shared();
    picker.setCompleteBlock([form = QPointer(this), profile](const std::optional<QPixmap>& unedited,
                                                             const std::optional<QPixmap>& edited) {
        // A cancelled pick keeps the picture chosen before.
        if (!form || !unedited)
            return;
        // The profile picture takes the cropped version when there is one; the certificate always
        // takes the original, since editing is off for it.
        if (profile)
            form->_curPickedProfileImage = edited ? edited : unedited;
        else
            form->_curPickedCertImage = unedited;
        // Rebuilds the rows so the picture cell shows the new pick.
        form->reloadRows();
    });
    platform::ui::ImagePickerController* controller = picker.imagePickerController();
    controller->setSourceType(platform::ui::ImagePickerController::SourceType::PhotoLibrary);
    controller->setDelegate(&picker);
    // Cropping is offered only for the profile picture.
    controller->setAllowsEditing(profile);
    picker.presentImagePickerController(this, true);
}

void QRVBusinessSubmitBusinessFormViewController::btnBusinessTypeTouchUpInside() {
    // A button matching neither identifier leaves the type unchanged, though the rows are still
    // reloaded.
    const QString teacher = QStringLiteral("teacher");
    const QString school = QStringLiteral("school");
    auto sheet = QRVGUIManager::actionSheet_v2(
        kPickKind, std::nullopt, {{kTeacher, teacher}, {kSchool, school}}, false,
        [form = QPointer(this), teacher, school](const QKActionSheetButton& button) {
            if (!form || !form->editingBusiness)
                return;
            if (button.identify == teacher)
                form->editingBusiness->type = QRVBusinessType::teacher;
            else if (button.identify == school)
                form->editingBusiness->type = QRVBusinessType::school;
            form->reloadRows();
        });
    present(std::move(sheet), true);
}

void QRVBusinessSubmitBusinessFormViewController::btnProvincePickerTouchUpInside(QWidget* sender) {
    // The stored IDs are what the district and ward pickers ask by.
    if (!sender || !editingBusiness)
        return;
    QRVAdminDivisionManager::shared().showProvincePicker(
        this, sender, [form = QPointer(this)](std::shared_ptr<QRVProvince> province) {
            if (!form || !form->editingBusiness)
                return;
            QRVBusiness& record = *form->editingBusiness;
            // A district and a ward belong to one province, so a new province clears both; a null
            // province clears the province as well.
            record.provinceID = province ? std::optional<qint64>(province->provinceID) : std::nullopt;
            record.provinceName = province ? std::optional<QString>(province->name) : std::nullopt;
            record.districtID.reset();
            record.districtName.reset();
            record.wardID.reset();
            record.wardName.reset();
            form->reloadRows();
        });
}

void QRVBusinessSubmitBusinessFormViewController::btnDistrictPickerTouchUpInside(QWidget* sender) {
    if (!sender || !editingBusiness)
        return;
    // Districts are listed per province, so the province must be chosen first.
    if (!editingBusiness->provinceID) {
        presentAlert(kProvinceFirst, std::nullopt, {});
        return;
    }
    QRVAdminDivisionManager::shared().showDistrictPicker(
        *editingBusiness->provinceID, this, sender,
        [form = QPointer(this)](std::shared_ptr<QRVDistrict> district) {
            if (!form || !form->editingBusiness)
                return;
            QRVBusiness& record = *form->editingBusiness;
            // A new district clears the ward, which belongs to the old district.
            record.districtID = district ? std::optional<qint64>(district->districtID) : std::nullopt;
            record.districtName = district ? std::optional<QString>(district->name) : std::nullopt;
            record.wardID.reset();
            record.wardName.reset();
            form->reloadRows();
        });
}

void QRVBusinessSubmitBusinessFormViewController::btnWardTouchUpInside(QWidget* sender) {
    if (!sender || !editingBusiness)
        return;
    // Wards are listed per district, so the district must be chosen first.
    if (!editingBusiness->districtID) {
        presentAlert(kDistrictFirst, std::nullopt, {});
        return;
    }
    QRVAdminDivisionManager::shared().showWardPicker(
        *editingBusiness->districtID, this, sender, [form = QPointer(this)](std::shared_ptr<QRVWard> ward) {
            if (!form || !form->editingBusiness)
                return;
            QRVBusiness& record = *form->editingBusiness;
            record.wardID = ward ? std::optional<qint64>(ward->wardID) : std::nullopt;
            record.wardName = ward ? std::optional<QString>(ward->name) : std::nullopt;
            form->reloadRows();
        });
}

// MARK: - Checking and sending

void QRVBusinessSubmitBusinessFormViewController::presentAlert(const QString& title,
                                                               const std::optional<QString>& message,
                                                               std::function<void()> onOK) {
    // One OK button. onOK runs after it is tapped, which is how validateForm and presentRefusal
    // send the person to the row at fault.
    auto alert = QRVGUIManager::alert_v2(title, message, {{kOK, kOK}},
                                         [onOK = std::move(onOK)](const QKAlertV2Button&) {
                                             if (onOK)
                                                 onOK();
                                         });
    present(std::move(alert), true);
}

// Every check in the array is evaluated at once, but only the first one that fails is shown, so
// the array's order is the order in which problems are reported. Each alert's OK either focuses
// the row at fault or reopens its picker.
bool QRVBusinessSubmitBusinessFormViewController::validateForm() {
    const std::shared_ptr<QRVBusiness> record = editingBusiness;
    const QPointer<QRVBusinessSubmitBusinessFormViewController> form(this);
    // Builds an OK callback that focuses a row; the QPointer makes it do nothing if the form is
    // gone by then.
    auto focus = [form](CellType type) {
        return [form, type] {
            if (form)
                form->focusRow(type);
        };
    };
    // Builds an OK callback that calls a picker method on the form, such as reopening the profile
    // picture picker.
    auto run = [form](void (QRVBusinessSubmitBusinessFormViewController::*action)()) {
        return [form, action] {
            if (form)
                (form.data()->*action)();
        };
    };
    struct Check {
        bool passed;
        QString title;
        std::function<void()> onOK;
        std::optional<QString> message = std::nullopt;
    };
    // Within the service's limit; otherwise the alert that says why not, for the row.
    auto fits = [&record, &focus](CellType type) -> Check {
        // Only a row with a limit and a value present is measured; an absent value passes here,
        // because the blank checks before each fits report it. Example: a name over kName gives
        // the title "Tên quá dài" with the text from tooLongMessage.
        for (const TextRow& row : kTextRows) {
            std::optional<QString>* field = record ? textField(*record, type) : nullptr;
            if (row.type != type || !row.limit || !field || !*field)
                continue;
            const QString subject = QString::fromUtf8(row.subject);
            const std::optional<QString> why = QRVTextRoomLabel::tooLongMessage(subject, **field, *row.limit);
            return {!why, subject + QStringLiteral(" quá dài"), focus(type), why};
        }
        // A type with no limited row, or no value, passes.
        return {true, {}, {}};
    };
    // Pictures are required only when creating a listing, since an edited one keeps its stored
    // pictures. Email is checked twice, first for presence and then for format.
    const Check checks[] = {
        {_isEditingMode || _curPickedProfileImage.has_value(), QStringLiteral("Vui lòng chọn hình đại diện"),
         run(&QRVBusinessSubmitBusinessFormViewController::btnProfileImagePickerTouchUpInside)},
        {record && record->type.has_value(), QStringLiteral("Vui lòng chọn phân loại"),
         run(&QRVBusinessSubmitBusinessFormViewController::btnBusinessTypeTouchUpInside)},
        {record && !isBlank(record->name), QStringLiteral("Vui lòng nhập tên"), focus(CellType::name)},
        fits(CellType::name),
        {record && !isBlank(record->instruction), QStringLiteral("Vui lòng nhập thông tin đào tạo"),
         focus(CellType::instruction)},
        fits(CellType::instruction),
        {record && !isBlank(record->phone), QStringLiteral("Vui lòng nhập số điện thoại"),
         focus(CellType::phone)},
        fits(CellType::phone),
        {record && !isBlank(record->email), QStringLiteral("Vui lòng nhập email"), focus(CellType::email)},
        fits(CellType::email),
        {record && !isBlank(record->email) && QKStringExtensions::isValidEmail(*record->email),
         QStringLiteral("Email chưa đúng định dạng, vui lòng nhập lại"), focus(CellType::email)},
        {record && !isBlank(record->address), QStringLiteral("Vui lòng nhập địa chỉ"),
         focus(CellType::address)},
        fits(CellType::address),
        {record && record->provinceID.has_value(), QStringLiteral("Vui lòng chọn Tỉnh/Thành phố"),
         focus(CellType::divisionPicker)},
        {record && record->districtID.has_value(), QStringLiteral("Vui lòng chọn Quận/Huyện"),
         focus(CellType::divisionPicker)},
        {record && record->wardID.has_value(), QStringLiteral("Vui lòng chọn Phường/Xã"),
         focus(CellType::divisionPicker)},
        {_isEditingMode || _curPickedCertImage.has_value(),
         QStringLiteral("Vui lòng chọn hình giấy phép, chứng nhận"),
         run(&QRVBusinessSubmitBusinessFormViewController::btnCertImagePickerTouchUpInside)},
    };
    // Stops at the first failing check, so the person sees one alert at a time.
    for (const Check& check : checks) {
        if (!check.passed) {
            presentAlert(check.title, check.message, check.onOK);
            return false;
        }
    }
    return true;
}

// Closes the keyboard before any alert is shown; the typed text is already in the model, because
// every keystroke writes to it.
void QRVBusinessSubmitBusinessFormViewController::submitForm() {
    endEditing();
    if (!validateForm())
        return;
    QRVAnalyticManager::logEvent(QRVGAIEventName::business_tapButtonSubmitBusinessOnForm);
    if (!editingBusiness)
        editingBusiness = std::make_shared<QRVBusiness>();
    QRVBusiness& record = *editingBusiness;
    // The owner fields are filled only when empty, so an edit keeps the listing's recorded owner.
    if (!record.user)
        record.user = QRVUser::currentUser();
    if (!record.userID)
        record.userID = currentUID();
    // The folded copy of the name is recomputed on each send, so it always matches the name being
    // sent.
    record.nameU =
        record.name ? std::optional<QString>(QKStringExtensions::stringWithFoldingVNDiacritics(*record.name))
                    : std::nullopt;
    // A new listing starts as waiting for review; an edit sends the status it was loaded with.
    if (!_isEditingMode)
        record.publishStatus = QRVContentEnableStatus::waitingForReview;

    // The completion hides the indicator before it checks the form, so the mask comes off even if
    // the form has closed.
    QRVGUIManager::showIndicatorMaskWithMessage(kWorking);
    QRVDataProviderManager::submitBusiness(
        _isEditingMode, editingBusiness, _curPickedProfileImage, _curPickedCertImage,
        QRVDataProviderManager::BusinessWriteCompletion(
            [form = QPointer(this)](bool success, std::shared_ptr<QRVBusiness> stored,
                                    std::optional<platform::cloud::CloudError> error) {
                QRVGUIManager::hideIndicator();
                if (!form)
                    return;
                if (!success) {
                    form->presentRefusal(error);
                    return;
                }
                // What the person is told is the status the service stored.
                const auto status = stored ? stored->publishStatus : std::nullopt;
                const bool waiting = status == QRVContentEnableStatus::waitingForReview;
                const bool disabled = status == QRVContentEnableStatus::disable;
                // A waiting status gets the submitted title and message, a disabled one gets the
                // saved title with the disabled message, and anything else gets the saved message.
                // OK closes the form.
                form->presentAlert(waiting ? kSubmitted : kSaved,
                                   waiting    ? kSubmittedMessage
                                   : disabled ? kSavedDisabledMessage
                                              : kSavedMessage,
                                   [form] {
                                       if (form)
                                           form->btnBackTouchUpInside();
                                   });
            }),
        _keptPictures);
}

// Only an InvalidArgument error that names a field is mapped to a row. Every other failure gets
// QRVCloudFailure's message, with the refused and failed texts as its fallbacks.
void QRVBusinessSubmitBusinessFormViewController::presentRefusal(
    const std::optional<platform::cloud::CloudError>& error) {
    // A refusal that names a field names it to the person, and OK puts the keyboard in its row.
    const auto named =
        error && error->code() == platform::cloud::CloudError::Code::InvalidArgument && error->field()
            ? fieldOfRefusal(*error->field())
            : std::nullopt;
    if (!named)
        return presentAlert(kFailed, QRVCloudFailure::message(error, kRefusedMessage, kFailedMessage), {});
    // The message names the field. For picked fields the row is nullopt, so OK only closes the
    // alert.
    presentAlert(kFailed, kRefusedFieldMessage.arg(named->first),
                 [form = QPointer(this), row = named->second] {
                     if (form && row)
                         form->focusRow(*row);
                 });
}
