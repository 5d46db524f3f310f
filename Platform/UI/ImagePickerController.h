#pragma once

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PictureFiles.h"

#include <QCache>
#include <QPixmap>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace platform::ui {

// The thumbnails a picture grid has read, by path, within a budget of bytes: those used longest ago go
// first, so that scrolling through a large folder keeps only a few screens' worth. A file whose thumbnail
// could not be read is kept as a null one. Main thread.
class ThumbnailCache {
public:
    explicit ThumbnailCache(qint64 budgetBytes);

    // The thumbnail kept for a path, now the last used; none when it is not kept.
    std::optional<QPixmap> find(const QString& path);
    // Kept unless it alone is over the budget.
    void insert(const QString& path, const QPixmap& thumbnail);
    void clear() { m_kept.clear(); }
    qint64 bytes() const { return m_kept.totalCost(); }
    qsizetype count() const { return m_kept.size(); }

private:
    QCache<QString, QPixmap> m_kept;
};

// The photo-library picker. The desktop's photo library is its folders of pictures: the picker shows a
// navigation stack in a sheet of the window, with the usual places at its root and, on top, a grid of the
// pictures of a folder (newest first, its subfolders before them); it opens on the folder a picture was last
// picked from, else the pictures folder, else the home folder. The delegate hears a cancel, or the picked
// picture in an info map under the phone's keys, and dismisses the picker itself. A file that is no picture
// or cannot be read is answered in the picker with a message, and the picker stays. A very large picture
// comes scaled down (PictureFiles). A desktop has no picture editor, so with editing allowed the edited
// image is the picture as picked.
class ImagePickerController : public ViewController {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary };

    static inline const QString MediaTypeKey = QStringLiteral("UIImagePickerControllerMediaType");
    static inline const QString OriginalImageKey = QStringLiteral("UIImagePickerControllerOriginalImage");
    static inline const QString EditedImageKey = QStringLiteral("UIImagePickerControllerEditedImage");
    // The media type of a picture.
    static inline const QString ImageTypeIdentifier = QStringLiteral("public.image");
    // What a folder's grid keeps of the thumbnails it has read.
    static constexpr qint64 kThumbnailBudgetBytes = 32 * 1024 * 1024;
    // The app's setting that keeps the folder the last picture was picked from.
    static inline const QString LastFolderKey = QStringLiteral("ImagePickerLastFolder");

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void imagePickerControllerDidCancel(ImagePickerController* picker) = 0;
        // The images are QPixmaps.
        virtual void imagePickerControllerDidFinishPicking(ImagePickerController* picker,
                                                           const QVariantMap& info) = 0;
    };

    explicit ImagePickerController(QObject* parent = nullptr);
    ~ImagePickerController() override;

    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType type) { m_sourceType = type; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    Delegate* delegate() const { return m_delegate; }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }

    // The picker's screens: the places, then the folders opened.
    NavigationController* navigation() const { return m_navigation; }
    // The folder whose pictures are on top.
    QString folder() const;
    // Shows a folder's pictures over the screen on top, as tapping the folder does.
    void openFolder(const QString& path);

    // The person's answers: a picture read at once, a picture read off the main thread (as tapping it in
    // the grid does), a cancel.
    void pick(const QString& filePath);
    void choose(const QString& filePath);
    void cancel();
    // A picture is being read for choose().
    bool isReading() const { return m_reading; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void answer(const QString& filePath, const PictureFiles::Reading& reading);
    void setReading(bool reading);

    SourceType m_sourceType = SourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    Delegate* m_delegate = nullptr;
    bool m_reading = false;
    int m_reads = 0; // the read under way; a cancel moves it on, so that a late picture is dropped
    QWidget* m_busy = nullptr;
    NavigationController* m_navigation = nullptr;
    std::unique_ptr<NavigationController> m_unshownNavigation; // until the view shows it
};

} // namespace platform::ui
