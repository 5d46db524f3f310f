/*
 * Builds and runs a feedback or bug-report form. present loads the controller from its nib, copies
 * the invocation type, report type, user attributes and an optional starting picture onto it, and
 * shows it inside a navigation controller. loadView lays out the text box with its remaining-room
 * label, the e-mail field and the picture row; viewDidLoad adds the close and send bar buttons and
 * picks the title from the report type. The picture lives in _selectedImage and reaches the screen
 * only through showSelectedImage, whether it came from present or from the photo-library picker.
 * Sending checks the text first, then hands everything to the shared feedback manager.
 */
#include "Scenes/Feedback/QKUserFeedbackFormViewController.h"

#include "Common/QKImagePicker.h"
#include "CustomUI/View/QRVTextRoomLabel.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextBox.h"
#include "QKKit/Base/QKNavigationController.h"
#include "QKKit/Base/QKNibLoading.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using platform::ui::BarButtonItem;
using platform::ui::Color;
using platform::ui::Label;
using Manager = QKUserFeedbackManagerV2;

namespace {

// Passed to qk_loadFromNib in present.
const QString kNibName = QStringLiteral("QKUserFeedbackFormViewController");
const QString kContentCaption = QStringLiteral("Nội dung");
const QString kContentPlaceholder = QStringLiteral("Mô tả lỗi bạn gặp hoặc góp ý của bạn cho ứng dụng");
const QString kEmailCaption = QStringLiteral("Email (không bắt buộc)");
const QString kEmailPlaceholder = QStringLiteral("Để chúng tôi có thể trả lời bạn");
const QString kImageCaption = QStringLiteral("Ảnh đính kèm (không bắt buộc)");
const QString kChooseImageTitle = QStringLiteral("Chọn ảnh từ thư viện");
// Fixed height of the text box; the other inputs size to their content.
constexpr int kContentHeight = 168;
// In points; showSelectedImage scales it by the screen's pixel ratio before drawing.
constexpr QSize kPreviewSize(96, 128);
// Shared by the input cards and the choose-image button so their corners match.
constexpr qreal kCardRadius = 10;

// The label is owned by the given parent through Qt's parent chain, so the caller never deletes
// it.
Label* caption(const QString& text, QWidget* parent) {
    auto* label = new Label(text, parent);
    label->setFont(QKFontExtensions::font_SystemMedium(13));
    label->setTextColor(QKColorExtensions::qk_labelSecondary());
    return label;
}

// A rounded card on the grouped background that holds one input; the input draws no frame of its own and
// takes the card's colour and the look's text colour.
QWidget* card(QWidget* input, QWidget* parent) {
    auto* box = new QWidget(parent);
    platform::ui::setBackgroundColor(box, QKColorExtensions::qk_GroupedBackgroundSecond());
    QKViewExtensions::makeRoundCorner(box, kCardRadius);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 8, 12, 8);
    // Moves the input under the card, which from here on owns it; the text box and e-mail field
    // are created without a parent and get theirs only here.
    input->setParent(box);
    platform::ui::setBackgroundColor(input, QKColorExtensions::qk_GroupedBackgroundSecond());
    platform::ui::setTextColor(input, QKColorExtensions::qk_label());
    layout->addWidget(input);
    return box;
}

} // namespace

QKUserFeedbackFormViewController::QKUserFeedbackFormViewController() = default;

QKUserFeedbackFormViewController::~QKUserFeedbackFormViewController() = default;

void QKUserFeedbackFormViewController::present(platform::ui::ViewController* from,
                                               const std::optional<Manager::UserAttributes>& userAttributes,
                                               Manager::InvocationType invocationType,
                                               Manager::ReportType reportType,
                                               const std::optional<QPixmap>& image) {
    // A null presenter, or a nib that fails to load below, ends the call silently with nothing
    // shown.
    if (!from)
        return;
    std::unique_ptr<QKUserFeedbackFormViewController> form =
        qk_loadFromNib<QKUserFeedbackFormViewController>(kNibName);
    if (!form)
        return;
    form->invocationType = invocationType;
    form->reportType = reportType;
    form->userAttributes = userAttributes;
    // Stored before the view exists; imgImage is still null then, so showSelectedImage would
    // return early, and the picture first appears when viewDidLoad calls it.
    form->_selectedImage = image;
    // The form moves into the navigation controller, and that controller is what gets presented,
    // so close dismisses it rather than the form.
    from->present(std::make_unique<QKNavigationController>(std::move(form)), true);
}

// The nib's layout: the text, the e-mail and the picture, each under its caption, on the grouped background.
std::unique_ptr<QWidget> QKUserFeedbackFormViewController::loadView() {
    auto view = std::make_unique<QWidget>();
    view->setObjectName(QStringLiteral("userFeedbackFormView"));
    platform::ui::setBackgroundColor(view.get(), QKColorExtensions::qk_GroupedBackground());
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);

    txvContent = new platform::ui::TextBox();
    txvContent->setObjectName(QStringLiteral("txvContent"));
    txvContent->setFont(QKFontExtensions::font_SystemRegular(16));
    txvContent->setPlaceholderText(kContentPlaceholder);
    txvContent->setFixedHeight(kContentHeight);
    txvContent->setFrameShape(QFrame::NoFrame);
    column->addWidget(caption(kContentCaption, view.get()));
    column->addWidget(card(txvContent, view.get()));
    // The room label counts against the same QRVTextLimits::kFeedback limit that validateContent
    // enforces, so what it shows matches what sending accepts.
    lblTextRoom = new QRVTextRoomLabel(view.get());
    lblTextRoom->setLimit(QRVTextLimits::kFeedback);
    column->addWidget(lblTextRoom, 0, Qt::AlignRight);
    lblTextRoom->follow(txvContent);

    txfEmail = new platform::ui::TextField();
    txfEmail->setObjectName(QStringLiteral("txfEmail"));
    txfEmail->setFont(QKFontExtensions::font_SystemRegular(16));
    txfEmail->setPlaceholderText(kEmailPlaceholder);
    // Keyboard hints only; the e-mail text is not checked anywhere in this form.
    txfEmail->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    txfEmail->setMinimumHeight(28);
    txfEmail->setFrame(false);
    column->addWidget(caption(kEmailCaption, view.get()));
    column->addWidget(card(txfEmail, view.get()));
    column->addSpacing(12);

    column->addWidget(caption(kImageCaption, view.get()));
    auto* pictureRow = new QHBoxLayout();
    pictureRow->setSpacing(12);
    imgImage = new QLabel(view.get());
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->setFixedSize(kPreviewSize);
    imgImage->setAlignment(Qt::AlignCenter);
    pictureRow->addWidget(imgImage);
    btnChooseImage = new platform::ui::Button(kChooseImageTitle, view.get());
    btnChooseImage->setObjectName(QStringLiteral("btnChooseImage"));
    btnChooseImage->setFont(QKFontExtensions::font_SystemMedium(15));
    btnChooseImage->setFixedHeight(44);
    btnChooseImage->setStyleSheet(QStringLiteral("border: none; padding: 0 14px;"));
    platform::ui::setBackgroundColor(btnChooseImage, QKColorExtensions::qk_GroupedBackgroundSecond());
    platform::ui::setTextColor(btnChooseImage, Color::system(platform::ui::SystemColor::SystemBlue));
    QKViewExtensions::makeRoundCorner(btnChooseImage, kCardRadius);
    // Stretch 1 gives the button all the row width the fixed-size preview leaves.
    pictureRow->addWidget(btnChooseImage, 1, Qt::AlignVCenter);
    column->addLayout(pictureRow);
    // Keeps the rows packed at the top when the view is taller than its content.
    column->addStretch();

    connect(btnChooseImage, &platform::ui::Button::touchUpInside, this,
            &QKUserFeedbackFormViewController::btnChooseImageTouchUpInside);
    // Routes the background's own events to eventFilter, where a press ends editing.
    view->installEventFilter(this);
    return view;
}

void QKUserFeedbackFormViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Close dismisses the form; reply sends it through the same validation as any other send.
    navigationItem()->setLeftBarButtonItem(
        BarButtonItem::system(BarButtonItem::SystemItem::Close, [this] { btnBackTouchUpInside(); }));
    navigationItem()->setRightBarButtonItem(
        BarButtonItem::system(BarButtonItem::SystemItem::Reply, [this] { btnSendTouchUpInside(); }));
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    // Only ReportType::bug gets the bug title; every other report type gets the feedback title.
    setTitle(reportType == Manager::ReportType::bug ? kBugTitle : kFeedbackTitle);
    QKViewExtensions::makeRoundCorner(imgImage, 8);
    QKViewExtensions::makeBorder(imgImage, QKColorExtensions::qk_separator(), 1);
    // Shows the picture given to present, if any.
    showSelectedImage();
}

void QKUserFeedbackFormViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Without a navigation controller nothing is changed; otherwise the bar is shown at once and
    // kept from hiding on swipe.
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QKUserFeedbackFormViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Puts the cursor in the text box once the form is on screen, so typing can start at once.
    if (txvContent)
        txvContent->setFocus();
}

// A press only ends editing and is not consumed; every event still goes on to the base filter.
bool QKUserFeedbackFormViewController::eventFilter(QObject* watched, QEvent* event) {
    // A touch on the background ends editing.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::MouseButtonPress)
        endEditing();
    return ViewController::eventFilter(watched, event);
}

// Every change of picture goes through here so the preview never falls behind the stored value.
void QKUserFeedbackFormViewController::setSelectedImage(const std::optional<QPixmap>& image) {
    _selectedImage = image;
    showSelectedImage();
}

void QKUserFeedbackFormViewController::showSelectedImage() {
    if (!imgImage)
        return;
    // No picture, or an empty pixmap, clears the preview instead of drawing nothing over an old
    // one.
    if (!_selectedImage || _selectedImage->isNull()) {
        imgImage->clear();
        return;
    }
    // Scaled in device pixels, then tagged with the ratio so it draws at point size: at ratio 2, a
    // 1000 x 1000 picture becomes 192 x 192 pixels, shown as 96 x 96 points inside the 96 x 128
    // frame.
    const qreal scale = imgImage->devicePixelRatioF();
    QPixmap preview = _selectedImage->scaled(QSizeF(kPreviewSize * scale).toSize(), Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
    preview.setDevicePixelRatio(scale);
    imgImage->setPixmap(preview);
}

// MARK: - Actions

void QKUserFeedbackFormViewController::btnBackTouchUpInside() {
    close();
}

void QKUserFeedbackFormViewController::btnSendTouchUpInside() {
    sendFeedback();
}

void QKUserFeedbackFormViewController::btnChooseImageTouchUpInside() {
    chooseImage();
}

void QKUserFeedbackFormViewController::chooseImage() {
    // Ends editing first so the keyboard is not left up under the picker.
    endEditing();
    QKImagePicker& picker = QKImagePicker::shared();
    // The shared picker's completion is replaced on each call, and the weak self drops the result
    // if the form has gone away by the time the pick ends.
    picker.setCompleteBlock([self = QPointer(this)](const auto& unedited, const auto&) {
        // A cancelled pick keeps the picture chosen before.
        if (self && unedited)
            self->setSelectedImage(unedited);
    });
    platform::ui::ImagePickerController* controller = picker.imagePickerController();
    // Photo library only, and the picture is taken as picked, without editing.
    controller->setSourceType(platform::ui::ImagePickerController::SourceType::PhotoLibrary);
    controller->setDelegate(&picker);
    controller->setAllowsEditing(false);
    picker.presentImagePickerController(this, true);
}

bool QKUserFeedbackFormViewController::validateContent() {
    // A missing text box counts as empty text, which leads to the empty-content alert below.
    const QString typed = txvContent ? txvContent->toPlainText() : QString();
    // Never sent only to be refused: the text stays, and the person learns what is too long.
    if (QRVTextRoomLabel::refuseTooLong(this, kTooLongTitle, kTooLongSubject, typed,
                                        QRVTextLimits::kFeedback))
        return false;
    // Only spaces are stripped: "   " counts as empty and raises the alert, while a lone newline
    // or tab counts as content and passes.
    if (!QString(typed).remove(QLatin1Char(' ')).isEmpty())
        return true;
    // After OK the text box gets the focus again, unless the form has gone away meanwhile.
    auto alert = QKGUIManager::alert(Manager::feedbackFormEmptyContentAlert, std::nullopt,
                                     {QStringLiteral("OK")}, [self = QPointer(this)](int) {
                                         if (self && self->txvContent)
                                             self->txvContent->setFocus();
                                     });
    ViewController::present(std::move(alert), true);
    return false;
}

void QKUserFeedbackFormViewController::sendFeedback() {
    // A true result means typed text was non-empty, which needs txvContent, so the dereference
    // below never meets a null text box.
    if (!validateContent())
        return;
    endEditing();
    // Only a feedback that reached the cloud closes the form: after a failure the person still has
    // everything written and can send again.
    Manager::shared().sendFeedback(userAttributes, invocationType, reportType, txvContent->toPlainText(),
                                   txfEmail ? txfEmail->text() : QString(), _selectedImage, this,
                                   [self = QPointer(this)](bool success) {
                                       // Both a success and a living form are needed; a failure
                                       // leaves the form open with its content.
                                       if (success && self)
                                           self->close();
                                   });
}

void QKUserFeedbackFormViewController::close() {
    // The form is normally inside the navigation controller made by present, so that is what gets
    // dismissed; only a form shown without one dismisses itself.
    platform::ui::ViewController* navigation = navigationController();
    (navigation ? navigation : this)->dismiss(true);
}
