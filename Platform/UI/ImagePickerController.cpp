/*
 * Shows the desktop's picture folders as a photo picker: a stack of a places list and folder grids
 * inside a navigation controller that the picker builds at construction and embeds once its view
 * loads. Screens reach the picker through pickerOf, by way of their navigation controller's
 * parent, for opening folders, choosing pictures and cancelling. Grids read thumbnails on a
 * two-thread pool through readOffMainThread, at most three at a time, and keep them in a
 * byte-budgeted cache. A chosen picture is read on the same pool at a higher priority under a
 * cover. A counter of reads lets a cancel drop a result that arrives late. answer then either
 * shows an alert or hands an info map to the delegate.
 */
#include "Platform/UI/ImagePickerController.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/CollectionViewDelegate.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace platform::ui {

namespace {

// The grid's square side comes from these in place(): a view 400 points wide gives floor((400 - 2
// * 3) / 4) = floor(98.5) = 98.
constexpr int kColumns = 4;
constexpr qreal kGap = 2;
// Thumbnails read at once: enough to fill a screen quickly, few enough that the ones scrolled to come next.
constexpr int kThumbnailsInFlight = 3;
const QString kPictureCell = QStringLiteral("picture");
const QString kFolderCell = QStringLiteral("folder");

// The readers of pictures, off the main thread; kept by the application.
QThreadPool* readers() {
    // The pool's parent is the application object, so it is deleted with the application; the
    // QPointer then turns null and the next call makes a new pool instead of using a dangling one.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        // Thumbnail reads (priority 0) and a chosen picture (priority 1) share these two threads;
        // QThreadPool starts queued work of higher priority first, so a chosen picture does not
        // wait behind queued thumbnails.
        pool->setMaxThreadCount(2);
    }
    return pool;
}

// Runs work on a reader and hands its result to the receiver on the main thread, unless the receiver is
// gone by then. The guard is made and read on the main thread only.
template <class Result>
void readOffMainThread(QObject* receiver, std::function<Result()> work, std::function<void(Result)> done,
                       int priority = 0) {
    // The QPointer sits behind a shared pointer, so the worker thread only copies the shared
    // pointer and never reads the QPointer itself.
    auto guard = std::make_shared<QPointer<QObject>>(receiver);
    readers()->start(
        [guard, work = std::move(work), done = std::move(done)]() mutable {
            // This runs on a pool thread, so work must not touch widgets or the receiver.
            Result result = work();
            // The application object lives on the main thread, so a queued call to it runs the
            // lambda there from the event loop.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard = std::move(guard), done = std::move(done), result = std::move(result)]() {
                    // done usually captures the receiver as a raw this; this check keeps it from
                    // running once the receiver has been deleted.
                    if (*guard)
                        done(result);
                },
                Qt::QueuedConnection);
        },
        priority);
}

// Null when the screen has no navigation controller or that controller's parent is no
// ImagePickerController; callers then do nothing.
ImagePickerController* pickerOf(ViewController* screen) {
    NavigationController* navigation = screen->navigationController();
    return navigation ? qobject_cast<ImagePickerController*>(navigation->parentViewController()) : nullptr;
}

// Every screen of the stack gets the same Cancel, and the picker is looked up when the button is
// tapped, not when it is made.
void addCancelButton(ViewController* screen) {
    screen->navigationItem()->setRightBarButtonItem(
        BarButtonItem::system(BarButtonItem::SystemItem::Cancel, [screen] {
            if (ImagePickerController* picker = pickerOf(screen))
                picker->cancel();
        }));
}

// A picture of the grid: its thumbnail filling the square (cut to it), a grey square until it is read, a
// broken-picture mark when it cannot be.
class PictureTile : public CollectionViewCell {
public:
    // The identifier has to match the one registered in FolderScreen::loadView for
    // dequeueReusableCell to return this class.
    PictureTile() : CollectionViewCell(kPictureCell) { setObjectName(QStringLiteral("pictureTile")); }

    QString path;
    QPixmap thumbnail;
    bool broken = false;

    // A reused tile must not show the previous picture's thumbnail or broken mark; cellForItem
    // sets them again only from the cache.
    void prepareForReuse() override {
        path.clear();
        thumbnail = QPixmap();
        broken = false;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.fillRect(rect(), Color::system(SystemColor::SecondarySystemBackground).resolved(this));
        if (!thumbnail.isNull()) {
            const QSizeF size = thumbnail.deviceIndependentSize();
            // The larger ratio makes the picture cover the square: a 200×100-point thumbnail in a
            // 98-point tile scales by max(0.49, 0.98) = 0.98 to 196×98, is placed at x = -49, and
            // the clip cuts off the sides.
            const qreal scale = std::max(width() / size.width(), height() / size.height());
            const QSizeF drawn = size * scale;
            const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(),
                                drawn.height());
            p.setClipRect(rect());
            // The source rectangle is in pixels and the target in points, so a thumbnail read at
            // the device's pixel ratio is drawn at full detail.
            p.drawPixmap(target, thumbnail, QRectF(QPointF(), thumbnail.size()));
        } else if (broken) {
            // A picture frame crossed out.
            p.setRenderHint(QPainter::Antialiasing);
            const QColor ink = Color::system(SystemColor::TertiaryLabel).resolved(this);
            p.setPen(QPen(ink, 2));
            // The frame is 34% of the shorter edge: about 33 points in a 98-point tile.
            const qreal side = std::min(width(), height()) * 0.34;
            const QRectF frame(QPointF(width() / 2.0 - side / 2, height() / 2.0 - side / 2),
                               QSizeF(side, side));
            p.drawRoundedRect(frame, 3, 3);
            p.drawLine(frame.topLeft(), frame.bottomRight());
        }
        // Drawn last, so the highlight tints whatever was drawn beneath it.
        if (isHighlighted())
            p.fillRect(rect(), Color(QColor(0, 0, 0, 70), QColor(255, 255, 255, 60)).resolved(this));
    }
};

// A subfolder of the grid: a folder drawn in the system's blue over its name.
class FolderTile : public CollectionViewCell {
public:
    FolderTile() : CollectionViewCell(kFolderCell) {
        setObjectName(QStringLiteral("folderTile"));
        name = new Label(contentView());
        name->setObjectName(QStringLiteral("folderName"));
        name->setFont(Font::system(12));
        name->setNumberOfLines(2);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setTextColor(Color::system(SystemColor::Label));
    }

    QString path;
    Label* name;

protected:
    void resizeEvent(QResizeEvent* event) override {
        CollectionViewCell::resizeEvent(event);
        // The name begins at 58% of the height, just below the folder shape, which ends at 52%.
        const int top = int(height() * 0.58);
        name->setGeometry(4, top, width() - 8, height() - top - 2);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Color::system(SystemColor::SecondarySystemBackground).resolved(this));
        // In a 98-point tile the body is 45.08 wide and 33.36 tall, with its bottom at 50.96; the
        // tab is 42% of that width and rises 14% of the height above the body.
        const qreal w = width() * 0.46;
        const qreal h = w * 0.74;
        const QRectF body(width() / 2.0 - w / 2, height() * 0.52 - h, w, h);
        QPainterPath folder;
        folder.addRoundedRect(QRectF(body.left(), body.top() - h * 0.14, w * 0.42, h * 0.3), 3, 3);
        folder.addRoundedRect(body, 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(Color::system(SystemColor::SystemBlue).resolved(this));
        // A QPainterPath fills by the odd-even rule by default, so the area where the tab overlaps
        // the body would be left empty; simplified() merges the two shapes into a single outline.
        p.drawPath(folder.simplified());
        if (isHighlighted())
            p.fillRect(rect(), Color(QColor(0, 0, 0, 70), QColor(255, 255, 255, 60)).resolved(this));
    }
};

// The folders and pictures of one folder, in a grid of four columns. Thumbnails are read off the main
// thread for the tiles on screen only, the last one to come on screen first.
class FolderScreen : public ViewController, private CollectionViewDataSource, private CollectionViewDelegate {
public:
    // A cleaned path makes folder() and the prefix tests in stackFor compare equal forms.
    explicit FolderScreen(QString folder) : m_folder(QDir::cleanPath(folder)) {
        setTitle(PictureFiles::displayName(m_folder));
    }

    QString folder() const { return m_folder; }

protected:
    // The grid and the empty-folder label are placed by place() on each resize of the view rather
    // than by a layout; the grid owns the flow layout, and m_layout is kept so that place() can
    // change the item size.
    std::unique_ptr<QWidget> loadView() override {
        auto view = ViewController::loadView();
        view->setObjectName(QStringLiteral("pictureFolder"));
        setBackgroundColor(view.get(), Color::system(SystemColor::SystemBackground));
        auto layout = std::make_unique<CollectionViewFlowLayout>();
        layout->minimumInteritemSpacing = kGap;
        layout->minimumLineSpacing = kGap;
        m_layout = layout.get();
        m_grid = new CollectionView(std::move(layout), view.get());
        m_grid->setObjectName(QStringLiteral("pictureGrid"));
        m_grid->registerCell(kPictureCell, [] { return std::make_unique<PictureTile>(); });
        m_grid->registerCell(kFolderCell, [] { return std::make_unique<FolderTile>(); });
        m_empty = new Label(QStringLiteral("Thư mục này không có ảnh nào."), view.get());
        m_empty->setObjectName(QStringLiteral("pictureFolderEmpty"));
        m_empty->setNumberOfLines(0);
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setFont(Font::system(15));
        m_empty->setTextColor(Color::system(SystemColor::SecondaryLabel));
        view->installEventFilter(this);
        return view;
    }

    // The folder is listed once, on the main thread; the grid does not follow later changes on
    // disk.
    void viewDidLoad() override {
        addCancelButton(this);
        m_folders = PictureFiles::folders(m_folder);
        m_pictures = PictureFiles::pictures(m_folder);
        m_empty->setVisible(m_folders.isEmpty() && m_pictures.isEmpty());
        m_grid->setDataSource(this);
        m_grid->setDelegate(this);
        m_grid->reloadData();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize)
            place();
        return ViewController::eventFilter(watched, event);
    }

private:
    // Runs on every resize but reloads only when the square side changes, for example 98 to 97.
    // Thumbnails were read at the old pixel size, so the cache is emptied; side > 0 skips views 6
    // points wide or less.
    void place() {
        const QRect area = view()->rect();
        m_grid->setGeometry(area);
        m_empty->setGeometry(area.adjusted(24, 0, -24, 0));
        const qreal side = std::floor((area.width() - kGap * (kColumns - 1)) / kColumns);
        if (side > 0 && m_layout->itemSize.width() != side) {
            m_layout->itemSize = QSizeF(side, side);
            // The bottom inset keeps one gap between the folders section and the pictures section.
            m_layout->sectionInset = QMarginsF(0, 0, 0, kGap);
            m_thumbnails.clear();
            m_grid->invalidateLayout();
            m_grid->reloadData();
        }
    }

    // The thumbnail size in pixels: 98 points at ratio 2 give 196, and at ratio 1.25 give
    // ceil(122.5) = 123.
    int thumbnailSide() { return int(std::ceil(m_layout->itemSize.width() * view()->devicePixelRatioF())); }

    // Section 0 holds subfolders and section 1 holds pictures; either section may be empty.
    int numberOfSections(CollectionView*) override { return 2; }
    int numberOfItems(CollectionView*, int section) override {
        return int(section == 0 ? m_folders.size() : m_pictures.size());
    }

    std::unique_ptr<CollectionViewCell> cellForItem(CollectionView* grid,
                                                    const IndexPath& indexPath) override {
        // The static casts depend on each identifier being registered with its own tile class.
        if (indexPath.section == 0) {
            auto cell = grid->dequeueReusableCell(kFolderCell, indexPath);
            auto* tile = static_cast<FolderTile*>(cell.get());
            const QFileInfo& info = m_folders.at(indexPath.item());
            tile->path = info.absoluteFilePath();
            tile->name->setText(info.fileName());
            tile->setAccessibleName(info.fileName());
            return cell;
        }
        auto cell = grid->dequeueReusableCell(kPictureCell, indexPath);
        auto* tile = static_cast<PictureTile*>(cell.get());
        const QFileInfo& info = m_pictures.at(indexPath.item());
        tile->path = info.absoluteFilePath();
        tile->setAccessibleName(info.fileName());
        // Reset on each use and set to true whenever the cache holds an entry, whether that entry
        // is a thumbnail or a failed read.
        tile->setProperty("hasThumbnail", false);
        // find also marks the entry as the most recently used, so tiles on screen are the last to
        // be evicted.
        if (const std::optional<QPixmap> known = m_thumbnails.find(tile->path)) {
            tile->thumbnail = *known;
            tile->broken = known->isNull();
            tile->setProperty("hasThumbnail", true);
        }
        tile->update();
        return cell;
    }

    // A picture tile without a cached entry is moved to the end of m_wanted, with any earlier copy
    // removed, and takeLast reads the end first, so the newest tile on screen comes first.
    void willDisplayCell(CollectionView*, CollectionViewCell* cell, const IndexPath& indexPath) override {
        if (indexPath.section != 1)
            return;
        const QString path = static_cast<PictureTile*>(cell)->path;
        if (m_thumbnails.find(path))
            return;
        m_wanted.removeAll(path);
        m_wanted.append(path);
        readNextThumbnails();
    }

    // Reads already started still finish and fill the cache; only tiles that have not started
    // reading are dropped.
    void didEndDisplayingCell(CollectionView*, CollectionViewCell* cell,
                              const IndexPath& indexPath) override {
        if (indexPath.section == 1)
            m_wanted.removeAll(static_cast<PictureTile*>(cell)->path);
    }

    void didSelectItem(CollectionView*, const IndexPath& indexPath) override {
        ImagePickerController* picker = pickerOf(this);
        if (!picker)
            return;
        if (indexPath.section == 0)
            picker->openFolder(m_folders.at(indexPath.item()).absoluteFilePath());
        else
            picker->choose(m_pictures.at(indexPath.item()).absoluteFilePath());
    }

    // Fills the three slots from the end of m_wanted, and each completion frees a slot and refills
    // it. With a, b, c, d wanted, d, c and b are read and a waits. A result read at a side that
    // differs from the current one is thrown away, because place() emptied the cache for the new
    // size.
    void readNextThumbnails() {
        while (m_inFlight < kThumbnailsInFlight && !m_wanted.isEmpty()) {
            const QString path = m_wanted.takeLast();
            const int side = thumbnailSide();
            ++m_inFlight;
            readOffMainThread<PictureFiles::Reading>(
                this, [path, side] { return PictureFiles::thumbnail(path, side); },
                [this, path, side](const PictureFiles::Reading& reading) {
                    --m_inFlight;
                    if (side == thumbnailSide())
                        showThumbnail(path, reading);
                    readNextThumbnails();
                });
        }
    }

    // A failed read is cached as a null pixmap, so the tile shows the broken mark and the picture
    // is not read again. The pixel ratio makes a 196-pixel thumbnail at ratio 2 measure 98 points
    // for the tile's arithmetic.
    void showThumbnail(const QString& path, const PictureFiles::Reading& reading) {
        QPixmap pixmap;
        if (reading.ok()) {
            pixmap = QPixmap::fromImage(reading.image);
            pixmap.setDevicePixelRatio(view()->devicePixelRatioF());
        }
        m_thumbnails.insert(path, pixmap);
        // Only tiles on screen are updated here; a tile that comes on screen later takes the
        // thumbnail from the cache in cellForItem.
        for (CollectionViewCell* cell : m_grid->visibleCells()) {
            auto* tile = dynamic_cast<PictureTile*>(cell);
            if (tile && tile->path == path) {
                tile->thumbnail = pixmap;
                tile->broken = pixmap.isNull();
                tile->setProperty("hasThumbnail", true);
                tile->update();
            }
        }
    }

    QString m_folder;
    QFileInfoList m_folders;
    QFileInfoList m_pictures;
    // Children of the view, so the view owns them; null until loadView.
    CollectionView* m_grid = nullptr;
    CollectionViewFlowLayout* m_layout = nullptr;
    Label* m_empty = nullptr;
    // Read thumbnails by path (a null one could not be read), the paths on screen still to read, and the
    // reads under way.
    ThumbnailCache m_thumbnails{ImagePickerController::kThumbnailBudgetBytes};
    QStringList m_wanted;
    int m_inFlight = 0;
};

// The places pictures are kept, at the root of the picker.
class PlacesScreen : public ViewController, private TableViewDataSource, private TableViewDelegate {
public:
    // The places are read once, when the screen is made.
    PlacesScreen() : m_places(PictureFiles::places()) { setTitle(QStringLiteral("Thư mục")); }

protected:
    std::unique_ptr<QWidget> loadView() override {
        auto view = ViewController::loadView();
        view->setObjectName(QStringLiteral("picturePlaces"));
        setBackgroundColor(view.get(), Color::system(SystemColor::SystemGroupedBackground));
        auto* layout = new QVBoxLayout(view.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_table = new TableView(TableView::Style::Grouped, view.get());
        m_table->setObjectName(QStringLiteral("picturePlacesList"));
        // Each row as tall as its two lines in their fonts, so that the marks above a capital ("Ảnh") are
        // drawn whole.
        m_table->setRowHeight(TableView::AutomaticDimension);
        layout->addWidget(m_table);
        return view;
    }

    void viewDidLoad() override {
        addCancelButton(this);
        m_table->setDataSource(this);
        m_table->setDelegate(this);
        m_table->reloadData();
    }

private:
    int numberOfRows(TableView*, int) override { return int(m_places.size()); }
    QString titleForHeader(TableView*, int) override { return QStringLiteral("Nơi lưu ảnh"); }
    // A new Subtitle cell is made when none is free to reuse. Plain text makes names and paths
    // show exactly as written, even when they look like markup.
    std::unique_ptr<TableViewCell> cellForRow(TableView* table, const IndexPath& indexPath) override {
        auto cell = table->dequeueReusableCell(QStringLiteral("place"));
        if (!cell)
            cell = std::make_unique<TableViewCell>(TableViewCell::Style::Subtitle, QStringLiteral("place"));
        const PictureFiles::Place& place = m_places.at(indexPath.row);
        cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
        cell->textLabel()->setTextFormat(Qt::PlainText);
        cell->textLabel()->setText(place.name);
        cell->detailTextLabel()->setTextFormat(Qt::PlainText);
        cell->detailTextLabel()->setText(QDir::toNativeSeparators(place.path));
        return cell;
    }
    // openFolder ignores a place that is not a directory at the moment it is tapped.
    void didSelectRow(TableView*, const IndexPath& indexPath) override {
        if (ImagePickerController* picker = pickerOf(this))
            picker->openFolder(m_places.at(indexPath.row).path);
    }

    QList<PictureFiles::Place> m_places;
    TableView* m_table = nullptr;
};

// The screens from the root to a folder: the places, then the folders from the innermost place that holds
// it down to the folder itself (or the folder alone when no place holds it).
std::vector<std::unique_ptr<ViewController>> stackFor(const QString& folder) {
    // With places /home/me and /home/me/Pictures and the folder /home/me/Pictures/Trips/Sea, the
    // innermost place is /home/me/Pictures, and the stack is Places, Pictures, Trips, Sea.
    std::vector<std::unique_ptr<ViewController>> stack;
    stack.push_back(std::make_unique<PlacesScreen>());
    const QString target = QDir::cleanPath(folder);
    QString from;
    for (const PictureFiles::Place& place : PictureFiles::places()) {
        const QString root = QDir::cleanPath(place.path);
        // The added '/' keeps /home/me/Pictures from counting as holding /home/me/Pictures2.
        const bool holds = target == root || target.startsWith(root + QLatin1Char('/'));
        if (holds && root.size() > from.size())
            from = root;
    }
    QStringList chain{target};
    if (!from.isEmpty())
        for (QString up = target; up != from && up.size() > from.size();) {
            up = QFileInfo(up).path();
            chain.prepend(up);
        }
    for (const QString& path : chain)
        stack.push_back(std::make_unique<FolderScreen>(path));
    return stack;
}

// Covers the picker while a chosen picture is read: taps wait, the wheel turns.
class BusyCover : public QWidget {
public:
    // The wheel spins for as long as the cover exists; it is never stopped, only deleted with the
    // cover.
    explicit BusyCover(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("pictureReading"));
        auto* layout = new QVBoxLayout(this);
        auto* wheel = new ActivityIndicator(ActivityIndicator::Size::Large, this);
        wheel->setHidesWhenStopped(false);
        wheel->startAnimating();
        auto* text = new Label(QStringLiteral("Đang mở ảnh…"), this);
        text->setFont(Font::system(15));
        text->setAlignment(Qt::AlignHCenter);
        text->setTextColor(Color::system(SystemColor::SecondaryLabel));
        layout->addStretch();
        layout->addWidget(wheel, 0, Qt::AlignHCenter);
        layout->addWidget(text);
        layout->addStretch();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(),
                                Color(QColor(255, 255, 255, 170), QColor(0, 0, 0, 150)).resolved(this));
    }
    // Accepting presses and releases keeps taps from reaching the grid below while a picture is
    // read.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

} // namespace

// The QCache cost limit is the budget in bytes, and each entry's cost is set in insert().
ThumbnailCache::ThumbnailCache(qint64 budgetBytes) : m_kept(qsizetype(budgetBytes)) {}

// QCache::object marks the entry as recently used, and the pixmap is returned by value.
std::optional<QPixmap> ThumbnailCache::find(const QString& path) {
    if (const QPixmap* kept = m_kept.object(path))
        return *kept;
    return std::nullopt;
}

// Costs width × height × bytes per pixel: a 196×196 thumbnail at 32 bits costs 153,664 bytes, so
// the 32 MiB budget holds about 218 of them. The max keeps images under 8 bits at one byte a
// pixel.
void ThumbnailCache::insert(const QString& path, const QPixmap& thumbnail) {
    // A null thumbnail costs a little, so that many of them stay within the budget too.
    const qint64 bytes = thumbnail.isNull() ? 64
                                            : qint64(thumbnail.width()) * thumbnail.height() *
                                                  std::max(1, thumbnail.depth() / 8);
    // QCache takes ownership of the new pixmap and deletes it when the entry is evicted or
    // refused.
    m_kept.insert(path, new QPixmap(thumbnail), qsizetype(bytes));
}

// The stack is built at construction, so navigation() and folder() work before the view loads.
// m_navigation stays valid after viewDidLoad moves ownership of the navigation controller away.
ImagePickerController::ImagePickerController(QObject* parent) : ViewController(parent) {
    PictureFiles::allowPhotoSizedReads();
    setModalPresentationStyle(ModalPresentationStyle::PageSheet);
    const QVariant remembered = UserDefaults::standard().value(LastFolderKey);
    m_unshownNavigation = std::make_unique<NavigationController>();
    m_unshownNavigation->setViewControllers(stackFor(PictureFiles::startFolder(remembered.toString())),
                                            false);
    m_navigation = m_unshownNavigation.get();
}

ImagePickerController::~ImagePickerController() = default;

std::unique_ptr<QWidget> ImagePickerController::loadView() {
    auto view = ViewController::loadView();
    view->setObjectName(QStringLiteral("imagePicker"));
    return view;
}

void ImagePickerController::viewDidLoad() {
    embedChildViewController(std::move(m_unshownNavigation), view());
}

// Empty while the places list is on top.
QString ImagePickerController::folder() const {
    auto* screen = dynamic_cast<FolderScreen*>(m_navigation->topViewController());
    return screen ? screen->folder() : QString();
}

void ImagePickerController::openFolder(const QString& path) {
    if (!QFileInfo(path).isDir())
        return;
    m_navigation->pushViewController(std::make_unique<FolderScreen>(path), true);
}

// Reads on the calling thread, without the cover and without the read counter, so a cancel cannot
// drop it.
void ImagePickerController::pick(const QString& filePath) {
    answer(filePath, PictureFiles::read(filePath));
}

// A second choice while one is being read is ignored. Each read takes a number, for example 5 when
// m_reads was 4; a cancel moves m_reads to 6, so read 5's result is dropped on arrival, and the
// cover was already taken away by cancel.
void ImagePickerController::choose(const QString& filePath) {
    if (m_reading)
        return;
    setReading(true);
    const int read = ++m_reads;
    readOffMainThread<PictureFiles::Reading>(
        this, [filePath] { return PictureFiles::read(filePath); },
        [this, filePath, read](const PictureFiles::Reading& reading) {
            if (read != m_reads) // cancelled meanwhile
                return;
            setReading(false);
            answer(filePath, reading);
        },
        1);
}

// The counter moves on even when nothing is being read; that does no harm, since only a read in
// progress compares against it.
void ImagePickerController::cancel() {
    ++m_reads;
    setReading(false);
    if (m_delegate)
        m_delegate->imagePickerControllerDidCancel(this);
}

// A failed read shows an alert with the reader's message, and the delegate hears nothing. A
// success stores the file's folder for PictureFiles::startFolder in the next picker, then sends
// the delegate one pixmap, under both image keys when editing is allowed.
void ImagePickerController::answer(const QString& filePath, const PictureFiles::Reading& reading) {
    if (!reading.ok()) {
        auto alert = std::make_unique<AlertController>(QStringLiteral("Không chọn được ảnh"), reading.failure,
                                                       AlertController::Style::Alert);
        alert->addAction({QStringLiteral("OK"), AlertAction::Style::Cancel, {}});
        present(std::move(alert), true);
        return;
    }
    UserDefaults::standard().setValue(LastFolderKey, QFileInfo(filePath).absolutePath());
    const QPixmap image = QPixmap::fromImage(reading.image);
    QVariantMap info;
    info.insert(MediaTypeKey, ImageTypeIdentifier);
    info.insert(OriginalImageKey, image);
    if (m_allowsEditing)
        info.insert(EditedImageKey, image);
    if (m_delegate)
        m_delegate->imagePickerControllerDidFinishPicking(this, info);
}

// m_reading is kept even when the view is not loaded; the cover is made only once a view exists.
// It starts at the bottom of the navigation bar, and its geometry is set once, when it is made.
void ImagePickerController::setReading(bool reading) {
    m_reading = reading;
    if (!isViewLoaded())
        return;
    if (reading && !m_busy) {
        // Under the bar, whose cancel still answers.
        m_busy = new BusyCover(view());
        m_busy->setGeometry(
            view()->rect().adjusted(0, m_navigation->navigationBar()->geometry().bottom() + 1, 0, 0));
        m_busy->show();
        m_busy->raise();
    } else if (!reading && m_busy) {
        m_busy->deleteLater();
        m_busy = nullptr;
    }
}

} // namespace platform::ui
