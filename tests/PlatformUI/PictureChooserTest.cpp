// The picture chooser: what a folder lists and in which order, how a picture is read (scaled down when it
// is too large to read whole, a message when it is no picture or is cut short), the grid a person taps in and
// the thumbnails it keeps, the places list, a read that a cancel overtakes, and the folder it opens on next
// time.
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/PictureFiles.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "UiTestSupport.h"
#include "support/Screenshots.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QThreadPool>
#include <QtEndian>

#include <array>

using namespace platform::ui;

namespace {

// The channels of a 16-bit PNG: colour, colour with alpha, or grey (the colour's red) with alpha.
enum class Channels { Rgb, Rgba, GreyAlpha };

QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, 0);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type) + data;
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : body) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return bigEndian(quint32(data.size())) + body + bigEndian(~crc);
}

QByteArray png16Header(QSize size, char colourType, bool interlaced) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           pngChunk("IHDR", bigEndian(size.width()) + bigEndian(size.height()) + char(16) + colourType +
                                QByteArray(2, 0) + char(interlaced ? 1 : 0));
}

// A 16-bit PNG of one colour, written directly (Qt takes seconds to encode one of a camera's size), its
// rows in order or interlaced (the seven passes over the picture one after another).
QByteArray png16(QSize size, QColor colour = QColor(0x7f, 0x7f, 0x7f), bool interlaced = false,
                 Channels channels = Channels::Rgb) {
    const QRgba64 rgb = colour.rgba64();
    QList<quint16> samples{rgb.red(), rgb.green(), rgb.blue()};
    if (channels == Channels::Rgba)
        samples = {rgb.red(), rgb.green(), rgb.blue(), rgb.alpha()};
    if (channels == Channels::GreyAlpha)
        samples = {rgb.red(), rgb.alpha()};
    QByteArray pixel(samples.size() * 2, 0);
    for (qsizetype i = 0; i < samples.size(); ++i)
        qToBigEndian(samples[i], pixel.data() + 2 * i);
    // Each pass: its first column and row, and its steps across and down.
    const QList<std::array<int, 4>> passes =
        interlaced ? QList<std::array<int, 4>>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                   : QList<std::array<int, 4>>{{0, 0, 1, 1}};
    QByteArray rows;
    rows.reserve((1 + size.width() * pixel.size()) * size.height());
    for (const auto& [x0, y0, dx, dy] : passes) {
        const int width = (size.width() - x0 + dx - 1) / dx;
        const int height = (size.height() - y0 + dy - 1) / dy;
        if (width <= 0 || height <= 0)
            continue;
        const QByteArray row = QByteArray(1, 0) + pixel.repeated(width); // no filter
        for (int y = 0; y < height; ++y)
            rows += row;
    }
    const char colourType = channels == Channels::Rgb ? 2 : channels == Channels::Rgba ? 6 : 4;
    return png16Header(size, colourType, interlaced) + pngChunk("IDAT", qCompress(rows, 1).mid(4)) +
           pngChunk("IEND", {});
}

// The start of a grey 16-bit PNG (colour, no alpha) of any size: its header and its first row, as a file cut
// short holds them.
QByteArray png16Start(QSize size) {
    const QByteArray row = QByteArray(1, 0) + QByteArray(qsizetype(size.width()) * 6, char(0x7f));
    return png16Header(size, 2, false) + pngChunk("IDAT", qCompress(row, 1).mid(4));
}

// A GIF in stripes of 128 colours, written directly (Qt writes none): its pixels are stored as they are, a
// clear code every 126 of them keeping the codes 8 bits wide.
QByteArray gif(QSize size) {
    QByteArray bytes("GIF89a");
    const auto twoBytes = [&bytes](int value) {
        bytes += char(value & 0xff);
        bytes += char(value >> 8);
    };
    twoBytes(size.width());
    twoBytes(size.height());
    bytes += QByteArray("\xF6\x00\x00", 3); // a table of 128 colours
    for (int i = 0; i < 128; ++i) {
        bytes += char(i * 2);
        bytes += char(255 - i * 2);
        bytes += char(i);
    }
    bytes += ',';
    twoBytes(0);
    twoBytes(0);
    twoBytes(size.width());
    twoBytes(size.height());
    bytes += QByteArray("\x00\x07", 2); // no table of its own; codes of 8 bits
    QByteArray codes;
    for (int i = 0; i < size.width() * size.height(); ++i) {
        if (i % 126 == 0)
            codes += char(128); // clear
        codes += char(i % size.width() % 128);
    }
    codes += char(129); // end
    for (qsizetype i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        bytes += char(block.size()) + block;
    }
    return bytes + QByteArray("\x00;", 2);
}

class PictureChooserTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The places are those of a home of the test's own, with every usual folder.
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        for (const char* place : {"Pictures", "Downloads", "Desktop", "Documents"})
            ASSERT_TRUE(QDir(home.path()).mkpath(place));
        window->setRootViewController(std::make_unique<ViewController>());
        folder = home.path() + "/Anh";
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override {
        QImageReader::setAllocationLimit(defaultLimit);
        UiTest::TearDown();
        qputenv("HOME", previousHome);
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
    QByteArray previousHome;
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
    for (const char* name :
         {"Chuyến đi", "bằng lái", "Zalo", "Ảnh chụp màn hình", "Đà Lạt", "Dự phòng", ".cache"})
        ASSERT_TRUE(QDir(folder).mkdir(QString::fromUtf8(name)));

    QStringList names;
    for (const QFileInfo& info : PictureFiles::pictures(folder))
        names.append(info.fileName());
    EXPECT_EQ(names, QStringList({"moi.jpg", "HOA.JPG", "cung-luc-a.png", "cung-luc-b.png", "cu.png"}));
    QStringList subfolders;
    for (const QFileInfo& info : PictureFiles::folders(folder))
        subfolders.append(info.fileName());
    // In Vietnamese order, capitals or not: "Ả" among the A's, "Đ" after "D".
    EXPECT_EQ(subfolders,
              QStringList({"Ảnh chụp màn hình", "bằng lái", "Chuyến đi", "Dự phòng", "Đà Lạt", "Zalo"}));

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
    const QSize mostPixels(8192, int(PictureFiles::kMaxSourcePixels / 8192));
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
        {"16-bit PNG over the limit",
         file("lon-16-bit.png", png16({2400, 1800})),
         100'000,
         {365, 273},
         nullptr},
        // Interlaced, it comes in passes over the whole picture: read whole, within the same limit.
        {"16-bit PNG interlaced over the limit",
         file("lon-16-bit-xen.png", png16({2400, 1800}, Qt::red, true)),
         100'000,
         {},
         "quá lớn"},
        {"16-bit PNG interlaced within the limit",
         file("nho-16-bit-xen.png", png16({600, 400}, Qt::red, true)),
         100'000,
         {387, 258},
         nullptr},
        // Read a row at a time, it needs little memory at any size, but time for every pixel: it is refused
        // past the most pixels a picture read whole may have, before a row is read.
        {"16-bit PNG of 30000 x 30000",
         file("rat-lon-16-bit.png", png16Start({30000, 30000})),
         100'000,
         {},
         "quá lớn"},
        {"16-bit PNG one row past the most pixels",
         file("qua-16-bit.png", png16Start(mostPixels + QSize(0, 1))),
         100'000,
         {},
         "quá lớn"},
        {"16-bit PNG of the most pixels, cut short",
         file("vua-16-bit.png", png16Start(mostPixels)),
         100'000,
         {},
         "bị hỏng"},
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
    // A 16-bit PNG's thumbnail comes at the tile's size, in its colours.
    const QColor orange(200, 120, 40);
    const PictureFiles::Reading thumbnail =
        PictureFiles::thumbnail(file("cam-16-bit.png", png16({3000, 2000}, orange)), 100);
    ASSERT_TRUE(thumbnail.ok()) << thumbnail.failure.toStdString();
    EXPECT_EQ(thumbnail.image.size(), QSize(150, 100));
    EXPECT_EQ(thumbnail.image.pixelColor(75, 50), orange);
    EXPECT_EQ(thumbnail.image.pixelColor(149, 99), orange);
    // What the chooser hands over stays well within the real limit.
    EXPECT_LE(PictureFiles::kMaxPixels * 4, qint64(defaultLimit) * 1024 * 1024 / 2);
}

// A 16-bit PNG keeps its colours and its alpha, read whole or as a thumbnail, its rows in order or
// interlaced; each sample's high byte is its first (two samples whose bytes differ tell a reader that swaps
// them).
TEST_F(PictureChooserTest, ASixteenBitPngKeepsItsColoursAndTransparency) {
    const QColor orange(200, 120, 40, 128);
    const QColor grey(127, 127, 127, 64);
    const QColor uneven = QColor::fromRgba64(0x40F0, 0x9A10, 0xC01F);
    const QColor unevenAlpha = QColor::fromRgba64(0x40F0, 0x9A10, 0xC01F, 0x80C0);
    struct Case {
        const char* what;
        QByteArray bytes;
        QColor colour;
    };
    const Case cases[] = {
        {"RGBA", png16({300, 200}, orange, false, Channels::Rgba), orange},
        {"RGBA interlaced", png16({300, 200}, orange, true, Channels::Rgba), orange},
        {"grey and alpha", png16({300, 200}, grey, false, Channels::GreyAlpha), grey},
        {"grey and alpha interlaced", png16({300, 200}, grey, true, Channels::GreyAlpha), grey},
        {"RGB, uneven bytes", png16({300, 200}, uneven), uneven},
        {"RGBA, uneven bytes", png16({300, 200}, unevenAlpha, false, Channels::Rgba), unevenAlpha},
        {"RGBA interlaced, uneven bytes", png16({300, 200}, unevenAlpha, true, Channels::Rgba), unevenAlpha},
    };
    int number = 0;
    for (const Case& c : cases) {
        const QString path = file(QString("alpha-%1.png").arg(++number), c.bytes);
        const std::pair<const char*, PictureFiles::Reading> readings[] = {
            {"whole", PictureFiles::read(path)}, {"thumbnail", PictureFiles::thumbnail(path, 20)}};
        for (const auto& [how, reading] : readings) {
            SCOPED_TRACE(std::string(c.what) + ", " + how);
            ASSERT_TRUE(reading.ok()) << reading.failure.toStdString();
            EXPECT_EQ(reading.image.hasAlphaChannel(), c.colour.alpha() < 255);
            const QColor read =
                reading.image.pixelColor(reading.image.width() / 2, reading.image.height() / 2);
            EXPECT_EQ(read.alpha(), c.colour.alpha());
            // Premultiplied, a colour comes back within a step or two.
            EXPECT_NEAR(read.red(), c.colour.red(), 2);
            EXPECT_NEAR(read.green(), c.colour.green(), 2);
            EXPECT_NEAR(read.blue(), c.colour.blue(), 2);
        }
    }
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

// What the chooser takes and what it refuses, as a person picks it: a 16-bit photo of a camera's size is
// taken (read a row at a time, scaled down as it is read), and a picture cut short is refused as damaged in
// every format, rather than taken with its missing part grey (JPEG) or drawn from memory never written (BMP).
TEST_F(PictureChooserTest, TakesEveryWholePictureAndRefusesOneCutShort) {
    QImage photo(640, 480, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 640, 480);
    sky.setColorAt(0, Qt::darkCyan);
    sky.setColorAt(1, Qt::yellow);
    painter.fillRect(photo.rect(), sky);
    painter.setBrush(Qt::red);
    painter.drawEllipse(QPoint(320, 240), 150, 100);
    painter.end();
    const auto encoded = [&](const char* format, bool progressive = false) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setProgressiveScanWrite(progressive);
        EXPECT_TRUE(writer.write(photo));
        return buffer.data();
    };
    const auto cut = [](const QByteArray& bytes) { return bytes.left(bytes.size() * 2 / 3); };
    const QByteArray baseline = encoded("JPEG");
    const QByteArray progressive = encoded("JPEG", true);
    const QByteArray bmp = encoded("BMP");
    const QByteArray png = encoded("PNG");
    const QByteArray gifFile = gif({200, 150});
    const QByteArray deepPng = png16({640, 480});

    struct Case {
        const char* what;
        QString path;
        QSize taken; // empty: refused with a message that has the words
        const char* words;
    };
    const Case cases[] = {
        {"16-bit PNG of 6000 x 4000", file("anh-16-bit.png", png16({6000, 4000})), {4898, 3265}, nullptr},
        {"16-bit PNG interlaced",
         file("anh-16-bit-xen.png", png16({640, 480}, Qt::red, true)),
         {640, 480},
         nullptr},
        {"JPEG", file("anh.jpg", baseline), {640, 480}, nullptr},
        {"progressive JPEG", file("anh-progressive.jpg", progressive), {640, 480}, nullptr},
        {"BMP", file("anh.bmp", bmp), {640, 480}, nullptr},
        {"PNG", file("anh.png", png), {640, 480}, nullptr},
        {"GIF", file("anh.gif", gifFile), {200, 150}, nullptr},
        {"JPEG cut short", file("anh-cut.jpg", cut(baseline)), {}, "bị hỏng"},
        {"progressive JPEG cut short", file("anh-progressive-cut.jpg", cut(progressive)), {}, "bị hỏng"},
        {"BMP cut short", file("anh-cut.bmp", cut(bmp)), {}, "bị hỏng"},
        {"PNG cut short", file("anh-cut.png", cut(png)), {}, "bị hỏng"},
        {"16-bit PNG cut short", file("anh-16-bit-cut.png", cut(deepPng)), {}, "bị hỏng"},
        {"GIF cut short", file("anh-cut.gif", cut(gifFile)), {}, "bị hỏng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers.picks.clear();
        // Opened on an empty folder: no thumbnail is read meanwhile.
        platform::UserDefaults::standard().setValue(ImagePickerController::LastFolderKey,
                                                    home.path() + "/Pictures");
        ImagePickerController* picker = present();
        picker->pick(c.path);
        if (c.taken.isEmpty()) {
            auto* message = qobject_cast<AlertController*>(picker->presentedViewController());
            ASSERT_TRUE(message);
            EXPECT_TRUE(message->message().value_or(QString()).contains(QString::fromUtf8(c.words)))
                << message->message().value_or(QString()).toStdString();
            EXPECT_TRUE(answers.picks.isEmpty());
            tap(button("OK"));
            ASSERT_TRUE(waitFor([&] { return picker->presentedViewController() == nullptr; }));
            picker->cancel();
        } else {
            ASSERT_EQ(answers.picks.size(), 1);
            EXPECT_EQ(answers.picks[0].value(ImagePickerController::OriginalImageKey).value<QPixmap>().size(),
                      c.taken);
        }
    }
}

// A picture read for a tap comes after "Huỷ" when the read was slower than the person: it is dropped, and the
// next tap's picture still comes.
TEST_F(PictureChooserTest, APictureReadAfterACancelIsDropped) {
    // Answers that leave the picker open, so that only the cancel can stop the late picture.
    struct Count : ImagePickerController::Delegate {
        int cancels = 0;
        int picks = 0;
        void imagePickerControllerDidCancel(ImagePickerController*) override { ++cancels; }
        void imagePickerControllerDidFinishPicking(ImagePickerController*, const QVariantMap&) override {
            ++picks;
        }
    } count;
    const QString path = picture("muon.png", {20, 10});
    auto picker = std::make_unique<ImagePickerController>();
    picker->setDelegate(&count);
    // Every read under way is done and its answer delivered.
    const auto readsDone = [] {
        for (QThreadPool* pool : QCoreApplication::instance()->findChildren<QThreadPool*>())
            pool->waitForDone();
        QCoreApplication::processEvents();
    };

    picker->choose(path);
    EXPECT_TRUE(picker->isReading());
    picker->cancel();
    readsDone();
    EXPECT_EQ(count.cancels, 1);
    EXPECT_EQ(count.picks, 0);

    picker->choose(path);
    readsDone();
    EXPECT_EQ(count.picks, 1);
}

// The thumbnails a grid keeps stay within their budget, the ones used last kept.
TEST(ThumbnailCache, KeepsTheLastUsedWithinItsBudget) {
    QPixmap tile(100, 100);
    tile.fill(Qt::red);
    const qint64 tileBytes = 100 * 100 * (tile.depth() / 8);
    ThumbnailCache cache(10 * tileBytes);
    for (int i = 0; i < 30; ++i) {
        cache.insert(QString::number(i), tile);
        if (i == 25) {
            EXPECT_TRUE(cache.find("20")); // seen again: kept over older ones
        }
        EXPECT_LE(cache.bytes(), 10 * tileBytes);
    }
    EXPECT_EQ(cache.count(), 10);
    for (const char* kept : {"20", "21", "29"})
        EXPECT_TRUE(cache.find(kept)) << kept;
    for (const char* gone : {"0", "19"})
        EXPECT_FALSE(cache.find(gone)) << gone;
    // One thumbnail over the whole budget is not kept; a file that could not be read is.
    cache.insert("large", QPixmap(400, 400));
    EXPECT_FALSE(cache.find("large"));
    cache.insert("broken", QPixmap());
    const std::optional<QPixmap> broken = cache.find("broken");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->isNull());
    EXPECT_LE(cache.bytes(), 10 * tileBytes);
}

// The places list draws each name whole: the mark above a capital ("Ảnh") stays inside its label and row.
// Under it, the place's path may be cut at the row's end (a runner's temporary folder is long), never at its
// top or bottom.
TEST_F(PictureChooserTest, ThePlacesListDrawsItsNamesWhole) {
    const QString longHome = home.path() + "/mot-thu-muc-nha-co-ten-rat-dai-nhu-tren-may-chay-kiem-thu";
    for (const char* place : {"Pictures", "Downloads", "Desktop", "Documents"})
        ASSERT_TRUE(QDir(longHome).mkpath(place));
    qputenv("HOME", longHome.toUtf8());
    ImagePickerController* picker = present();
    picker->navigation()->popToRootViewController(false);
    QCoreApplication::processEvents();
    auto* list = picker->view()->findChild<TableView*>("picturePlacesList");
    ASSERT_TRUE(list);
    QStringList names;
    for (TableViewCell* row : list->visibleCells()) {
        names << row->textLabel()->text();
        for (QLabel* label : {row->textLabel(), row->detailTextLabel()}) {
            // Where the label draws the ink of its line.
            const QFontMetrics metrics(label->font());
            const QRect line =
                metrics.boundingRect(label->contentsRect(), int(label->alignment()), label->text());
            QRect ink = metrics.tightBoundingRect(label->text())
                            .translated(line.left(), line.top() + metrics.ascent());
            if (label == row->detailTextLabel()) { // its height only
                ink.setLeft(0);
                ink.setRight(0);
            }
            EXPECT_TRUE(label->rect().contains(ink)) << label->text().toStdString();
            EXPECT_TRUE(row->rect().contains(QRect(label->mapTo(row, ink.topLeft()), ink.size())))
                << label->text().toStdString();
        }
    }
    EXPECT_EQ(names, QStringList({"Ảnh", "Tải về", "Màn hình nền", "Tài liệu", "Thư mục nhà"}));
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
    for (const char* name : {"Chuyến đi Đà Lạt", "Giấy tờ", "Ảnh chụp màn hình", "Zalo"})
        ASSERT_TRUE(QDir(folder).mkdir(QString::fromUtf8(name)));
    file("ghi-chu.jpg", "không phải ảnh", 30);
    file("IMG_16-bit.png", png16({3000, 2000}, QColor(200, 120, 40)), -1); // the newest: the first tile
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
