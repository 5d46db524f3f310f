#pragma once

#include "Platform/UI/ImagePickerController.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {
class ViewController;
}

// The one photo picker of the program. It turns the platform picker's answers into a single call of
// completeBlock (the unedited image first, the edited one second; neither on cancel or when the pick is no
// picture), made once the picker is off screen.
//
// A caller sets completeBlock, configures imagePickerController() (photo library, this object as delegate,
// editing off) and presents it with presentImagePickerController(). A presented screen belongs to its
// presenter and goes with its dismissal, so the next pick gets a fresh picker from imagePickerController().
class QKImagePicker : public QObject, public platform::ui::ImagePickerController::Delegate {
    Q_OBJECT
public:
    using CompleteBlock =
        std::function<void(const std::optional<QPixmap>& unedited, const std::optional<QPixmap>& edited)>;

    static QKImagePicker& shared();

    // The picker the next pick shows.
    platform::ui::ImagePickerController* imagePickerController();
    // Presents imagePickerController() modally from the screen. Nothing when the picker is already on screen.
    void presentImagePickerController(platform::ui::ViewController* from, bool animated);

    const CompleteBlock& completeBlock() const { return m_completeBlock; }
    void setCompleteBlock(CompleteBlock block) { m_completeBlock = std::move(block); }

    void imagePickerControllerDidCancel(platform::ui::ImagePickerController* picker) override;
    void imagePickerControllerDidFinishPicking(platform::ui::ImagePickerController* picker,
                                               const QVariantMap& info) override;

private:
    QKImagePicker();
    ~QKImagePicker() override;

    void finish(platform::ui::ImagePickerController* picker, std::optional<QPixmap> unedited,
                std::optional<QPixmap> edited);
    void complete(const std::optional<QPixmap>& unedited, const std::optional<QPixmap>& edited);

    // The picker waiting to be presented, owned here until then; m_picker follows it onto the screen.
    std::unique_ptr<platform::ui::ImagePickerController> m_idlePicker;
    QPointer<platform::ui::ImagePickerController> m_picker;
    CompleteBlock m_completeBlock;
};
