#include "Platform/UI/ImagePickerController.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>
#include <QStandardPaths>
#include <QUrl>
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
    // The pictures folder when there is one; a missing folder would open on an empty list with its name typed
    // in as a file name.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString start = QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
    auto* chooser = new QFileDialog(view.get(), QString(), start,
                                    QStringLiteral("Ảnh (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    chooser->setObjectName(QStringLiteral("imageChooser"));
    // Inside the window, as the phone's picker is, not a window of its own.
    chooser->setWindowFlags(Qt::Widget);
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setOption(QFileDialog::HideNameFilterDetails);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setAcceptMode(QFileDialog::AcceptOpen);
    // In the app's language (Qt has no Vietnamese texts of its own): a list without the desktop's columns,
    // the places a person keeps pictures in the side bar, and the dialog's own words.
    chooser->setViewMode(QFileDialog::List);
    QList<QUrl> places{QUrl::fromLocalFile(QDir::homePath())};
    if (start != QDir::homePath())
        places.append(QUrl::fromLocalFile(start));
    chooser->setSidebarUrls(places);
    chooser->setLabelText(QFileDialog::LookIn, QStringLiteral("Thư mục:"));
    chooser->setLabelText(QFileDialog::FileName, QStringLiteral("Tên tệp:"));
    chooser->setLabelText(QFileDialog::FileType, QStringLiteral("Loại tệp:"));
    chooser->setLabelText(QFileDialog::Accept, QStringLiteral("Chọn"));
    chooser->setLabelText(QFileDialog::Reject, QStringLiteral("Huỷ"));
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& file) { pick(file); });
    connect(chooser, &QFileDialog::rejected, this, [this] { cancel(); });
    layout->addWidget(chooser);
    return view;
}

} // namespace platform::ui
