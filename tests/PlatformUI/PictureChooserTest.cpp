// The picture chooser: what a folder lists and in which order, how a picture is read (scaled down when it
// is too large to read whole, a message when it is no picture), the grid a person taps in, and the folder
// it opens on next time.
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/PictureFiles.h"
#include "UiTestSupport.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

using namespace platform::ui;

namespace {

class PictureChooserTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->setRootViewController(std::make_unique<ViewController>());
        folder = home.path() + "/Anh";
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override {
        QImageReader::setAllocationLimit(defaultLimit);
        UiTest::TearDown();
    }

    // A picture of a size and colour, last changed a number of minutes ago.
    QString picture(const QString& name, QSize size, int minutesAgo = 0, const char* format = nullptr) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder + "/" + name;
        EXPECT_TRUE(image.save(path, format));
        age(path, minutesAgo);
        return path;
    }
    QString file(const QString& name, const QByteArray& bytes, int minutesAgo = 0) {
        const QString path = folder + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        age(path, minutesAgo);
        return path;
    }
    static void age(const QString& path, int minutesAgo) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 5, 1), QTime(12, 0)).addSecs(-60 * minutesAgo),
                                  QFileDevice::FileModificationTime));
    }

    struct Answers : ImagePickerController::Delegate {
        int cancels = 0;
        QList<QVariantMap> picks;
        void imagePickerControllerDidCancel(ImagePickerController* picker) override {
            ++cancels;
            picker->dismiss(false);
        }
        void imagePickerControllerDidFinishPicking(ImagePickerController* picker,
                                                   const QVariantMap& info) override {
            picks.append(info);
            picker->dismiss(false);
        }
    };

    ImagePickerController* present() {
        auto picker = std::make_unique<ImagePickerController>();
        picker->setDelegate(&answers);
        ImagePickerController* p = picker.get();
        window->rootViewController()->present(std::move(picker), false);
        return p;
    }

    // The tiles of the grid on top, in the order they are laid out.
    static QStringList tiles(ImagePickerController* picker) {
        auto* grid =
            picker->navigation()->topViewController()->view()->findChild<CollectionView*>("pictureGrid");
        QStringList names;
        if (!grid)
            return names;
        QList<CollectionViewCell*> cells = grid->visibleCells();
        std::sort(cells.begin(), cells.end(), [grid](CollectionViewCell* a, CollectionViewCell* b) {
            return grid->indexPathForCell(a) < grid->indexPathForCell(b);
        });
        for (CollectionViewCell* cell : cells)
            names.append(cell->accessibleName());
        return names;
    }

    const int defaultLimit = QImageReader::allocationLimit();
    QString folder;
    Answers answers;
};

TEST_F(PictureChooserTest, AFolderListsItsPicturesNewestFirstAfterItsFolders) {
    picture("cu.png", {4, 4}, 30);
    picture("moi.jpg", {4, 4}, 1);
    picture("HOA.JPG", {4, 4}, 10, "JPEG");
    picture("cung-luc-b.png", {4, 4}, 20);
    picture("cung-luc-a.png", {4, 4}, 20);
    picture(".an.png", {4, 4}, 0);            // hidden
    file("ghi-chu.txt", "không phải ảnh", 0); // no picture
    file("bang.pdf", "%PDF-1.4", 0);          // no picture
    ASSERT_TRUE(QDir(folder).mkdir("Chuyến đi"));
    ASSERT_TRUE(QDir(folder).mkdir("bằng lái"));
    ASSERT_TRUE(QDir(folder).mkdir(".cache"));

    QStringList names;
    for (const QFileInfo& info : PictureFiles::pictures(folder))
        names.append(info.fileName());
    EXPECT_EQ(names, QStringList({"moi.jpg", "HOA.JPG", "cung-luc-a.png", "cung-luc-b.png", "cu.png"}));
    QStringList subfolders;
    for (const QFileInfo& info : PictureFiles::folders(folder))
        subfolders.append(info.fileName());
    EXPECT_EQ(subfolders, QStringList({"bằng lái", "Chuyến đi"}));

    // The grid shows the same, folders first; opening a folder shows its own pictures, going back the
    // folder before.
    platform::UserDefaults::standard().setValue(ImagePickerController::LastFolderKey, folder);
    ImagePickerController* picker = present();
    EXPECT_EQ(picker->folder(), folder);
    ASSERT_TRUE(waitFor([&] { return !tiles(picker).isEmpty(); }));
    EXPECT_EQ(tiles(picker), subfolders + names);
    picker->openFolder(folder + "/Chuyến đi");
    ASSERT_TRUE(waitFor([&] { return !picker->navigation()->isTransitioning(); }));
    EXPECT_EQ(picker->folder(), folder + "/Chuyến đi");
    EXPECT_TRUE(tiles(picker).isEmpty());
    EXPECT_TRUE(picker->navigation()
                    ->topViewController()
                    ->view()
                    ->findChild<QWidget*>("pictureFolderEmpty")
                    ->isVisible());
    picker->navigation()->popViewController(false);
    EXPECT_EQ(picker->folder(), folder);
}

TEST_F(PictureChooserTest, APictureTooLargeToReadWholeIsReadScaledDown) {
    // A small allocation limit stands in for the real one: what it cannot hold whole is read scaled.
    QImageReader::setAllocationLimit(2); // megabytes
    struct Case {
        const char* what;
        QString path;
        qint64 maxPixels;
        QSize expected; // empty: a failure whose message has the words
        const char* words;
    };
    const Case cases[] = {
        {"small enough", picture("nho.png", {300, 200}), 100'000, {300, 200}, nullptr},
        {"photo over the limit", picture("lon.jpg", {2400, 1800}, 0, "JPEG"), 100'000, {365, 273}, nullptr},
        {"picture over the limit", picture("lon.png", {2400, 1800}), 100'000, {365, 273}, nullptr},
        {"a long strip", picture("dai.png", {6000, 2}), 100'000, {6000, 2}, nullptr},
        {"no picture", file("ghi-chu.png", "không phải ảnh"), 100'000, {}, "không phải là ảnh"},
        {"cut short",
         file("hong.jpg", QByteArray::fromRawData("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)),
         100'000,
         {},
         "bị hỏng"},
        {"gone", folder + "/khong-co.png", 100'000, {}, "Không mở được tệp"},
        {"over the limit in a format read whole",
         picture("lon.bmp", {2400, 1800}, 0, "BMP"),
         100'000,
         {},
         "quá lớn"},
    };
    for (const Case& c : cases) {
        const PictureFiles::Reading reading = PictureFiles::read(c.path, c.maxPixels);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(reading.ok()) << c.what;
            EXPECT_TRUE(reading.image.isNull()) << c.what;
            EXPECT_TRUE(reading.failure.contains(QString::fromUtf8(c.words))) << c.what;
        } else {
            EXPECT_TRUE(reading.ok()) << c.what << ": " << reading.failure.toStdString();
            EXPECT_EQ(reading.image.size(), c.expected) << c.what;
        }
    }
    // What the chooser hands over stays well within the real limit.
    EXPECT_LE(PictureFiles::kMaxPixels * 4, qint64(defaultLimit) * 1024 * 1024 / 2);
}

TEST_F(PictureChooserTest, ThumbnailsComeForTheTilesOnScreenAndAPickIsRemembered) {
    for (int i = 0; i < 60; ++i)
        picture(QString("anh-%1.png").arg(i, 2, 10, QChar('0')), {64 + i, 48}, i);
    platform::UserDefaults::standard().setValue(ImagePickerController::LastFolderKey, folder);
    ImagePickerController* picker = present();
    auto* grid = picker->navigation()->topViewController()->view()->findChild<CollectionView*>("pictureGrid");
    ASSERT_TRUE(grid);
    // Only the tiles on screen exist, and each gets its thumbnail.
    ASSERT_TRUE(waitFor([&] {
        const auto cells = grid->visibleCells();
        return !cells.isEmpty() && std::all_of(cells.begin(), cells.end(), [](CollectionViewCell* cell) {
            return cell->property("hasThumbnail").toBool();
        });
    }));
    EXPECT_LT(grid->liveCellCount(), 60);
    EXPECT_EQ(tiles(picker).first(), "anh-00.png");

    // Tapping a tile reads the picture off the main thread, then hands it over.
    const QString other = home.path() + "/Khac";
    ASSERT_TRUE(QDir().mkpath(other));
    folder = other;
    picture("chon.png", {20, 10});
    picker->openFolder(other);
    ASSERT_TRUE(waitFor([&] { return tiles(picker) == QStringList{"chon.png"}; }));
    grid = picker->navigation()->topViewController()->view()->findChild<CollectionView*>("pictureGrid");
    tap(grid->visibleCells().first());
    ASSERT_TRUE(waitFor([&] { return answers.picks.size() == 1; }));
    EXPECT_EQ(answers.picks[0].value(ImagePickerController::OriginalImageKey).value<QPixmap>().size(),
              QSize(20, 10));

    // The next chooser opens on that folder, with the places and the folders down to it behind it.
    ImagePickerController* next = present();
    EXPECT_EQ(next->folder(), other);
    EXPECT_EQ(next->navigation()->viewControllers().size() >= 2, true);
    next->cancel();
    EXPECT_EQ(answers.cancels, 1);
}

// The chooser as a person sees it, in both looks at the window's size (TARVELA_DEVICE picks the phone):
// build/screenshots/picture-chooser-<width>-<look>-{grid,places,message}.png.
TEST_F(PictureChooserTest, ScreenshotsInBothLooks) {
    for (int i = 0; i < 23; ++i) {
        QImage photo(i % 3 ? 400 : 300, i % 3 ? 300 : 400, QImage::Format_RGB32);
        QPainter p(&photo);
        QLinearGradient sky(0, 0, 0, photo.height());
        sky.setColorAt(0, QColor::fromHsv((i * 37) % 360, 120, 240));
        sky.setColorAt(1, QColor::fromHsv((i * 37 + 60) % 360, 200, 140));
        p.fillRect(photo.rect(), sky);
        p.setBrush(QColor::fromHsv((i * 53) % 360, 160, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(photo.width() / 2, photo.height() / 2), 90, 90);
        p.end();
        const QString path = folder + QString("/IMG_%1.jpg").arg(4000 + i);
        ASSERT_TRUE(photo.save(path, "JPEG"));
        age(path, i);
    }
    for (const char* name : {"Chuyến đi Đà Lạt", "Giấy tờ", "Ảnh chụp màn hình"})
        ASSERT_TRUE(QDir(folder).mkdir(QString::fromUtf8(name)));
    file("ghi-chu.jpg", "không phải ảnh", 30);
    platform::UserDefaults::standard().setValue(ImagePickerController::LastFolderKey, folder);

    for (const InterfaceStyle look : {InterfaceStyle::Light, InterfaceStyle::Dark}) {
        window->setOverrideInterfaceStyle(look);
        const QString name = QString("picture-chooser-%1-%2-")
                                 .arg(window->width())
                                 .arg(look == InterfaceStyle::Dark ? "dark" : "light");
        ImagePickerController* picker = present();
        auto* grid =
            picker->navigation()->topViewController()->view()->findChild<CollectionView*>("pictureGrid");
        ASSERT_TRUE(waitFor([&] {
            const auto cells = grid->visibleCells();
            return !cells.isEmpty() && std::all_of(cells.begin(), cells.end(), [](CollectionViewCell* cell) {
                return cell->objectName() != "pictureTile" || cell->property("hasThumbnail").toBool();
            });
        }));
        // The folder's name is the title.
        EXPECT_EQ(picker->view()->findChild<QLabel*>("navigationTitle")->text(), "Anh");
        expectLabelsReadable(picker->view(), 3);
        expectLabelsInLook(picker->view(), look == InterfaceStyle::Dark);
        saveScreenshot(window.get(), name + "grid.png");
        picker->pick(folder + "/ghi-chu.jpg");
        ASSERT_TRUE(waitFor([&] { return picker->presentedViewController() != nullptr; }));
        saveScreenshot(window.get(), name + "message.png");
        tap(button("OK"));
        ASSERT_TRUE(waitFor([&] { return picker->presentedViewController() == nullptr; }));
        picker->navigation()->popToRootViewController(false);
        QCoreApplication::processEvents();
        saveScreenshot(window.get(), name + "places.png");
        picker->cancel();
        ASSERT_TRUE(
            waitFor([&] { return window->rootViewController()->presentedViewController() == nullptr; }));
    }
}

} // namespace
