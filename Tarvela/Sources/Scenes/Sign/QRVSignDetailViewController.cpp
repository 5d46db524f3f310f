/*
 * Shows the full page for one sign: its image centred at the top, then its code, name and
 * description in one scrolling column. loadView only builds the widgets. viewDidLoad sizes the
 * image to the screen width minus the 16-point margins on each side and fills the labels from
 * sign, so sign must be set before the view loads. Without a sign the labels stay empty. The
 * navigation bar stays visible and is not hidden on swipe.
 */
#include "Scenes/Sign/QRVSignDetailViewController.h"

#include "Data/QRVSign.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Foundation/QKStringExtensions.h"
#include "Scenes/Sign/QRVSignImageView.h"

#include <QScrollArea>
#include <QVBoxLayout>

using platform::ui::Label;

QRVSignDetailViewController::QRVSignDetailViewController() = default;

QRVSignDetailViewController::~QRVSignDetailViewController() = default;

std::unique_ptr<QWidget> QRVSignDetailViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* outer = new QVBoxLayout(view.get());
    outer->setContentsMargins(0, 0, 0, 0);
    // A long description scrolls; the rest of the screen is one column.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrollView"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget keeps the content as wide as the viewport; with the horizontal bar off,
    // long text wraps instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    // The content and the viewport below stay transparent, so the controller's background shows
    // through.
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(8);

    imgImage = new QRVSignImageView(content);
    // The width starts at 0 and gets its real value in viewDidLoad.
    constraintImageWidth = QKLayoutConstraint::width(imgImage, 0);
    column->addWidget(imgImage, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    lblSignID = new Label(content);
    lblSignID->setFont(QKFontExtensions::font_SystemSemiBold(15));
    lblSignID->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblTitle = new Label(content);
    lblTitle->setFont(QKFontExtensions::font_SystemBold(20));
    lblTitle->setTextColor(QKColorExtensions::qk_label());
    lblTitle->setNumberOfLines(0);
    lblDesc = new Label(content);
    lblDesc->setFont(QKFontExtensions::font_SystemRegular(16));
    lblDesc->setTextColor(QKColorExtensions::qk_label());
    lblDesc->setNumberOfLines(0);
    column->addWidget(lblSignID);
    column->addWidget(lblTitle);
    column->addWidget(lblDesc);
    column->addStretch();
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    return view;
}

void QRVSignDetailViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    // Set before the sign check, so the image is sized even without a sign. Example: a 390-wide
    // screen gives a 358-wide image, the width between the column's 16-point margins.
    constraintImageWidth->setConstant(QKDeviceExtensions::screenSize().width() - 32);
    if (!sign)
        return;
    const std::optional<QByteArray> data = sign->imageData2x();
    // A sign with no image data gets an empty pixmap, which clears the image.
    imgImage->setImage(data ? platform::ui::Image::fromData(*data, 2) : QPixmap());
    // A sign without an ID shows an empty code line.
    lblSignID->setText(sign->signID.value_or(QString()));
    lblTitle->setText(sign->name);
    // Without a description, the label keeps its current text.
    if (sign->desc)
        lblDesc->setAttributedText(QKStringExtensions::attributedText(
            *sign->desc, lblDesc->font(), Qt::AlignLeft, kDescriptionLineSpaceFactor));
}

void QRVSignDetailViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVSignDetailViewController::btnBackTouchUpInside() {
    closeScene();
}
