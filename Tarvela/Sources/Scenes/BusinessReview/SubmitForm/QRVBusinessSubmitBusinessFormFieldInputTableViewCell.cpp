/*
 * Builds a form row's parts on demand. Each add method creates its widgets, styles them, appends
 * them to the single vertical column on the cell's content view and keeps them in the cell's
 * fields, where the form reads and writes them. The column is made on the first add and reused
 * after that, so the order of the add calls is the row's top-to-bottom order. addTextRoom attaches
 * to a text input added earlier, so it has to come after addTextField or addTextView.
 */
#include "Scenes/BusinessReview/SubmitForm/QRVBusinessSubmitBusinessFormFieldInputTableViewCell.h"

#include "CustomUI/View/QRVTextRoomLabel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextBox.h"
#include "Platform/UI/TextField.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Radius of text inputs, picker buttons and non-square pictures; a square picture uses half its
// side instead.
constexpr qreal kCornerRadius = 10;

// Returns the content view's vertical layout, creating it with 16 by 6 margins on the first call,
// so every add method on the cell appends to the same column.
QVBoxLayout* column(QWidget* content) {
    if (auto* layout = qobject_cast<QVBoxLayout*>(content->layout()))
        return layout;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->setSpacing(4);
    return layout;
}

// The shared look of text fields, text boxes and picker buttons: 16-point text on the secondary
// background with rounded corners.
void styleInput(QWidget* input) {
    input->setFont(QKFontExtensions::font_SystemRegular(16));
    platform::ui::setBackgroundColor(input, QKColorExtensions::qk_backgroundSecondary());
    platform::ui::setTextColor(input, QKColorExtensions::qk_label());
    QKViewExtensions::makeRoundCorner(input, kCornerRadius);
}

} // namespace

QRVBusinessSubmitBusinessFormFieldInputTableViewCell::QRVBusinessSubmitBusinessFormFieldInputTableViewCell(
    const QString& reuseIdentifier)
    : platform::ui::TableViewCell(Style::Default, reuseIdentifier) {
    // Taps go to the inputs and buttons inside the row, so the row itself is never drawn as
    // selected.
    setSelectionStyle(SelectionStyle::None);
}

QRVBusinessSubmitBusinessFormFieldInputTableViewCell::
    ~QRVBusinessSubmitBusinessFormFieldInputTableViewCell() = default;

void QRVBusinessSubmitBusinessFormFieldInputTableViewCell::addCaption(const QString& text) {
    auto* caption = new platform::ui::Label(text);
    caption->setFont(QKFontExtensions::font_SystemSemiBold(15));
    platform::ui::setTextColor(caption, QKColorExtensions::qk_label());
    column(contentView())->addWidget(caption);
}

QLineEdit* QRVBusinessSubmitBusinessFormFieldInputTableViewCell::addTextField(const QString& placeholder) {
    // The cell keeps one text field; a second call would replace the stored pointer with the new
    // field.
    txfInput = new platform::ui::TextField;
    txfInput->setObjectName(QStringLiteral("txfInput"));
    txfInput->setPlaceholderText(placeholder);
    txfInput->setFrame(false);
    // The same 44-point height as the picker buttons, so text rows and picker rows line up.
    txfInput->setFixedHeight(44);
    txfInput->setTextMargins(12, 0, 12, 0);
    styleInput(txfInput);
    column(contentView())->addWidget(txfInput);
    return txfInput;
}

QPlainTextEdit*
QRVBusinessSubmitBusinessFormFieldInputTableViewCell::addTextView(const QString& placeholder) {
    txvInput = new platform::ui::TextBox;
    txvInput->setObjectName(QStringLiteral("txvInput"));
    txvInput->setPlaceholderText(placeholder);
    txvInput->setFrameShape(QFrame::NoFrame);
    // A fixed 120-point box; longer text scrolls inside it instead of growing the row.
    txvInput->setFixedHeight(120);
    // Room between the text and the rounded edge of its box, as in the review box.
    txvInput->document()->setDocumentMargin(12);
    styleInput(txvInput);
    column(contentView())->addWidget(txvInput);
    return txvInput;
}

QRVTextRoomLabel* QRVBusinessSubmitBusinessFormFieldInputTableViewCell::addTextRoom(QRVTextLimit limit) {
    // Aligned right under the input; it counts against the limit of the input it follows.
    lblTextRoom = new QRVTextRoomLabel(contentView());
    lblTextRoom->setLimit(limit);
    column(contentView())->addWidget(lblTextRoom, 0, Qt::AlignRight);
    // A text box wins when a row has both. When neither input was added before, the label follows
    // nothing.
    if (txvInput)
        lblTextRoom->follow(txvInput);
    else if (txfInput)
        lblTextRoom->follow(txfInput);
    return lblTextRoom;
}

// The picture and a transparent button share one grid cell, so a tap anywhere on the picture
// reaches the button.
QLabel* QRVBusinessSubmitBusinessFormFieldInputTableViewCell::addImage(int width, int height) {
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    imgImage = new QLabel;
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->setFixedSize(width, height);
    imgImage->setScaledContents(true);
    // An 88 by 88 picture gets a radius of 44 and is drawn as a circle; a 300 by 190 picture gets
    // the 10-point radius.
    QKViewExtensions::makeRoundCorner(imgImage, width == height ? width / 2.0 : kCornerRadius);
    // The button has no title and draws nothing. It is added to the grid after the picture, so it
    // sits over it and takes the taps.
    btnAction = new platform::ui::Button(QString());
    btnAction->setObjectName(QStringLiteral("btnAction"));
    btnAction->setFlat(true);
    btnAction->setFixedSize(width, height);
    btnAction->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    btnAction->setCursor(Qt::PointingHandCursor);
    grid->addWidget(imgImage, 0, 0);
    grid->addWidget(btnAction, 0, 0);
    column(contentView())->addWidget(holder, 0, Qt::AlignHCenter);
    return imgImage;
}

// A picker button with only a title. The subtitle is made by addPickerButton and hidden, and the
// button is kept as the row's btnAction.
platform::ui::Label* QRVBusinessSubmitBusinessFormFieldInputTableViewCell::addPickerTitle() {
    platform::ui::Label* subtitle = nullptr;
    platform::ui::Label* title = nullptr;
    btnAction = addPickerButton(title, subtitle);
    btnAction->setObjectName(QStringLiteral("btnAction"));
    subtitle->hide();
    lblTitle = title;
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    return lblTitle;
}

platform::ui::Button*
QRVBusinessSubmitBusinessFormFieldInputTableViewCell::addPickerButton(platform::ui::Label*& title,
                                                                      platform::ui::Label*& subtitle) {
    // The button has no text of its own. Its labels sit in a row layout inside it.
    auto* button = new platform::ui::Button(QString());
    button->setFlat(true);
    button->setFixedHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    styleInput(button);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(12, 0, 12, 0);
    title = new platform::ui::Label;
    title->setFont(QKFontExtensions::font_SystemRegular(16));
    platform::ui::setTextColor(title, QKColorExtensions::qk_label());
    // The labels let mouse events pass through, so a click on any text inside the button still
    // presses the button.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitle = new platform::ui::Label;
    subtitle->setFont(QKFontExtensions::font_SystemRegular(14));
    platform::ui::setTextColor(subtitle, QKColorExtensions::qk_labelSecondary());
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* chevron = new platform::ui::Label(QStringLiteral("›"));
    chevron->setFont(QKFontExtensions::font_SystemRegular(20));
    platform::ui::setTextColor(chevron, QKColorExtensions::qk_labelSecondary());
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The title stretches and pushes the subtitle and chevron to the right edge.
    row->addWidget(title, 1);
    row->addWidget(subtitle);
    row->addWidget(chevron);
    column(contentView())->addWidget(button);
    return button;
}
