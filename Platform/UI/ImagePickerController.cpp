#include "Platform/UI/ImagePickerController.h"

#include <QFileDialog>
#include <QPixmap>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace platform::ui {

ImagePickerController::ImagePickerController(QObject* parent) : ViewController(parent) {
    setModalPresentationStyle(ModalPresentationStyle::PageSheet);
}

void ImagePickerController::pick(const QString& filePath) {
    QVariantMap info;
    QPixmap image;
    if (image.load(filePath)) {
        info.insert(MediaTypeKey, ImageTypeIdentifier);
        info.insert(OriginalImageKey, image);
        if (m_allowsEditing)
            info.insert(EditedImageKey, image);
    }
    if (m_delegate)
        m_delegate->imagePickerControllerDidFinishPicking(this, info);
}

void ImagePickerController::cancel() {
    if (m_delegate)
        m_delegate->imagePickerControllerDidCancel(this);
}

std::unique_ptr<QWidget> ImagePickerController::loadView() {
    auto view = ViewController::loadView();
    view->setObjectName(QStringLiteral("imagePicker"));
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* chooser = new QFileDialog(view.get(), QString(),
                                    QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                    QStringLiteral("Ảnh (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    chooser->setObjectName(QStringLiteral("imageChooser"));
    // Inside the window, as the phone's picker is, not a window of its own.
    chooser->setWindowFlags(Qt::Widget);
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& file) { pick(file); });
    connect(chooser, &QFileDialog::rejected, this, [this] { cancel(); });
    layout->addWidget(chooser);
    return view;
}

} // namespace platform::ui
