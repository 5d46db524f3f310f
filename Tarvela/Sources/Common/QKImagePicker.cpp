/*
 * Wraps the platform image picker as one shared object that reports each pick through a single
 * completion. A picker is made on demand and held in m_idlePicker until it is presented. From then
 * on it is owned by the presenting screen, and m_picker only tracks it. Cancel and finish both
 * lead to finish, which dismisses the picker and then calls complete. complete takes the
 * completion block out before calling it, so each block fires at most once.
 */
#include "Common/QKImagePicker.h"

#include "Platform/Foundation/Log.h"
#include "Platform/UI/ViewController.h"

#include <QImage>

using platform::ui::ImagePickerController;

namespace {

// Accepts a QPixmap or a QImage under the key. Any other value, a missing key or a null image
// gives no image.
std::optional<QPixmap> imageIn(const QVariantMap& info, const QString& key) {
    const QVariant value = info.value(key);
    QPixmap image;
    if (value.metaType() == QMetaType::fromType<QPixmap>())
        image = value.value<QPixmap>();
    else if (value.metaType() == QMetaType::fromType<QImage>())
        image = QPixmap::fromImage(value.value<QImage>());
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

QKImagePicker& QKImagePicker::shared() {
    static QKImagePicker picker;
    return picker;
}

QKImagePicker::QKImagePicker() = default;

QKImagePicker::~QKImagePicker() = default;

ImagePickerController* QKImagePicker::imagePickerController() {
    // m_picker is null both before the first pick and after a presented picker has been deleted.
    // In both cases a new idle picker is made.
    if (!m_picker) {
        m_idlePicker = std::make_unique<ImagePickerController>();
        m_picker = m_idlePicker.get();
    }
    return m_picker;
}

void QKImagePicker::presentImagePickerController(platform::ui::ViewController* from, bool animated) {
    imagePickerController();
    // m_idlePicker is empty only when the tracked picker has already been handed to a screen.
    if (!m_idlePicker) {
        platform::log(QStringLiteral("The image picker is already on screen"));
        return;
    }
    // Without a screen to present from, the idle picker is kept for the next call.
    if (!from)
        return;
    // A presentation that fails drops the picker; the next call makes another.
    from->present(std::move(m_idlePicker), animated);
}

void QKImagePicker::imagePickerControllerDidCancel(ImagePickerController* picker) {
    finish(picker, std::nullopt, std::nullopt);
}

void QKImagePicker::imagePickerControllerDidFinishPicking(ImagePickerController* picker,
                                                          const QVariantMap& info) {
    const bool isImage = info.value(ImagePickerController::MediaTypeKey).toString() ==
                         ImagePickerController::ImageTypeIdentifier;
    // Media that is not an image completes with neither image.
    if (!isImage)
        return finish(picker, std::nullopt, std::nullopt);
    finish(picker, imageIn(info, ImagePickerController::OriginalImageKey),
           imageIn(info, ImagePickerController::EditedImageKey));
}

void QKImagePicker::finish(ImagePickerController* picker, std::optional<QPixmap> unedited,
                           std::optional<QPixmap> edited) {
    // A picker that is not on screen needs no dismissal, so the completion runs at once.
    if (!picker || !picker->presentingViewController()) {
        complete(unedited, edited);
        return;
    }
    // The dismissal deletes the picker: a pick started from the completion must get a new one.
    if (m_picker == picker)
        m_picker.clear();
    // The completion waits for the dismissal to end. The guarded pointer skips it if this object
    // is gone by then.
    picker->dismiss(true, [self = QPointer<QKImagePicker>(this), unedited, edited] {
        if (self)
            self->complete(unedited, edited);
    });
}

void QKImagePicker::complete(const std::optional<QPixmap>& unedited, const std::optional<QPixmap>& edited) {
    // Cleared before the call, so that a completion which starts the next pick keeps that pick's block.
    CompleteBlock block = std::exchange(m_completeBlock, nullptr);
    if (block)
        block(unedited, edited);
}
