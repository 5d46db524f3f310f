#pragma once

#include "Platform/UI/ViewController.h"

#include <QString>
#include <QVariantMap>

namespace platform::ui {

// The photo-library picker. The desktop's photo library is its pictures folder: the picker shows a file
// chooser for pictures in a sheet of the window. The delegate hears a cancel, or the picked picture in an
// info map under the phone's keys, and dismisses the picker itself. A desktop has no picture editor, so with
// editing allowed the edited image is the picture as picked.
class ImagePickerController : public ViewController {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary };

    static inline const QString MediaTypeKey = QStringLiteral("UIImagePickerControllerMediaType");
    static inline const QString OriginalImageKey = QStringLiteral("UIImagePickerControllerOriginalImage");
    static inline const QString EditedImageKey = QStringLiteral("UIImagePickerControllerEditedImage");
    // The media type of a picture.
    static inline const QString ImageTypeIdentifier = QStringLiteral("public.image");

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void imagePickerControllerDidCancel(ImagePickerController* picker) = 0;
        // The images are QPixmaps; a file that is no picture gives an info map without a media type.
        virtual void imagePickerControllerDidFinishPicking(ImagePickerController* picker,
                                                           const QVariantMap& info) = 0;
    };

    explicit ImagePickerController(QObject* parent = nullptr);

    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType type) { m_sourceType = type; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    Delegate* delegate() const { return m_delegate; }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }

    // The person's two answers, as the chooser gives them.
    void pick(const QString& filePath);
    void cancel();

protected:
    std::unique_ptr<QWidget> loadView() override;

private:
    SourceType m_sourceType = SourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    Delegate* m_delegate = nullptr;
};

} // namespace platform::ui
