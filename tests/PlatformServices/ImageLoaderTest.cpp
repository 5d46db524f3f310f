#include "Platform/Net/ImageLoader.h"
#include "ServicesTestSupport.h"
#include "support/ContentFiles.h"
#include "support/JpegBytes.h"
#include "support/PictureServer.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QNetworkDiskCache>

namespace net = platform::net;

namespace {

QByteArray pngBytes(QSize size, QColor color) {
    return ::pngBytes(color, size.width(), size.height());
}

struct Answer {
    int calls = 0;
    QPixmap image;
    std::optional<QString> error;
    net::ImageLoader::Completion completion() {
        return [this](const QPixmap& i, const std::optional<QString>& e) {
            ++calls;
            image = i;
            error = e;
        };
    }
};

class ImageLoaderTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        loader = std::make_unique<net::ImageLoader>(home.filePath("Library/Caches/ImageCache"));
        label = new QLabel(window.get());
        placeholder = QPixmap::fromImage(QImage::fromData(pngBytes({4, 4}, Qt::gray)));
    }
    void TearDown() override {
        loader.reset();
        ServicesTest::TearDown();
    }
    QUrl writePicture(const QString& name, QSize size) { return writeFile(name, pngBytes(size, Qt::red)); }
    QUrl writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(home.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }
    QSize shown() const { return label->pixmap().size(); }

    std::unique_ptr<net::ImageLoader> loader;
    QLabel* label = nullptr;
    QPixmap placeholder;
};

TEST_F(ImageLoaderTest, FilePictureReplacesThePlaceholderAndIsThenServedFromMemory) {
    const QUrl url = writePicture("avatar.png", {30, 20});
    Answer first;
    loader->setImage(label, url, placeholder, 0, first.completion());
    EXPECT_EQ(shown(), QSize(4, 4));
    EXPECT_TRUE(loader->isLoading(label));
    ASSERT_TRUE(waitFor([&] { return first.calls == 1; }));
    EXPECT_FALSE(first.error);
    EXPECT_EQ(shown(), QSize(30, 20));
    EXPECT_FALSE(loader->isLoading(label));

    // From memory, at once: the file is not read again.
    QFile::remove(url.toLocalFile());
    auto* other = new QLabel(window.get());
    Answer cached;
    loader->setImage(other, url, placeholder, net::ImageLoader::RefreshCached, cached.completion());
    EXPECT_EQ(cached.calls, 1);
    EXPECT_EQ(other->pixmap().size(), QSize(30, 20));

    // No address: only the placeholder (none clears the view).
    Answer none;
    loader->setImage(label, std::nullopt, {}, 0, none.completion());
    EXPECT_TRUE(label->pixmap().isNull());
    EXPECT_EQ(none.calls, 1);
    EXPECT_TRUE(none.error);
}

TEST_F(ImageLoaderTest, AFailedAddressKeepsThePlaceholderAndFailsAtOnceUntilRetried) {
    const QUrl url = QUrl::fromLocalFile(home.filePath("missing.png"));
    Answer missing;
    loader->setImage(label, url, placeholder, 0, missing.completion());
    ASSERT_TRUE(waitFor([&] { return missing.calls == 1; }));
    EXPECT_TRUE(missing.error);
    EXPECT_EQ(shown(), QSize(4, 4));

    writePicture("missing.png", {8, 8});
    Answer remembered;
    loader->setImage(label, url, placeholder, 0, remembered.completion());
    EXPECT_EQ(remembered.calls, 1); // failed before: no new attempt
    EXPECT_TRUE(remembered.error);
    Answer retried;
    loader->setImage(label, url, placeholder, net::ImageLoader::RetryFailed, retried.completion());
    ASSERT_TRUE(waitFor([&] { return retried.calls == 1; }));
    EXPECT_FALSE(retried.error);
    EXPECT_EQ(shown(), QSize(8, 8));

    // Bytes that are no picture fail like a missing file.
    QFile text(home.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    Answer broken;
    loader->setImage(label, QUrl::fromLocalFile(text.fileName()), placeholder, 0, broken.completion());
    ASSERT_TRUE(waitFor([&] { return broken.calls == 1; }));
    EXPECT_TRUE(broken.error);
    EXPECT_EQ(shown(), QSize(4, 4));
}

// A picture is decoded at the size its view shows it (a fixed box here; the test's screen has one pixel a
// point), and kept so: the next view of that size has it at once. What would cost too much to decode (too
// many pixels, scans or segments, or bytes the segment walk cannot follow to the end) is not decoded: the
// placeholder stays.
TEST_F(ImageLoaderTest, PicturesAreDecodedAtTheShownSizeWithinBounds) {
    QByteArray hundredMegapixels = jpegbytes::encoded({64, 32});
    const qsizetype frame = jpegbytes::segment(hundredMegapixels, 0xC0);
    ASSERT_GT(frame, 0);
    hundredMegapixels.replace(frame + 5, 4, QByteArray("\x27\x10\x27\x10", 4)); // 10000 x 10000
    // A stray byte after the table that follows the second scan: a walk that stops there counts two scans, a
    // decoder skips the byte and reads the 8,000 behind it.
    QByteArray strayByte = jpegbytes::withScans({256, 128}, 8000);
    const qsizetype table = jpegbytes::endOfScan(strayByte, 2);
    ASSERT_GT(table, 0);
    ASSERT_NE(uchar(strayByte[table + 1]), 0xDA);
    strayByte.insert(table + 2 + ((uchar(strayByte[table + 2]) << 8) | uchar(strayByte[table + 3])), 'x');
    // A decoder takes whatever begins with the start marker and passes over bytes that are no marker: right
    // after the start marker too.
    QByteArray strayAfterStart = jpegbytes::withScans({256, 128}, 8000);
    strayAfterStart.insert(2, 'x');
    // A reserved marker (02 to BF) in a scan's data, where a restart is due: libjpeg passes over it to the
    // next marker and reads the 6,000 scans behind it, which the length that seems to follow it would hide.
    QByteArray reservedMarker = jpegbytes::withSegments(jpegbytes::withScans({256, 128}, 6000), 1, 0xDD,
                                                        QByteArray("\x00\x01", 2)); // a restart every block
    const qsizetype scanData = jpegbytes::endOfScan(reservedMarker, 8);
    ASSERT_GT(scanData, 0);
    const qsizetype hidden = reservedMarker.size() - 2 - scanData + 2; // up to the end marker
    ASSERT_LE(hidden, 0xFFFF);
    reservedMarker.insert(scanData, QByteArray("\xFF\x02", 2) + char(hidden >> 8) + char(hidden & 0xFF));
    QByteArray strayBytes = jpegbytes::encoded({300, 200});
    const qsizetype tables = jpegbytes::segment(strayBytes, 0xDB);
    ASSERT_GT(tables, 0);
    strayBytes.insert(tables, QByteArray("\x00\x7F\xFF\x00", 4)); // a stuffed 0xFF among them
    strayBytes.insert(2, QByteArray("\x01\x02", 2));
    struct Case {
        const char* label;
        QByteArray bytes;
        QSize box;
        std::optional<QSize> shown; // none: the placeholder stays
    };
    const std::vector<Case> cases = {
        {"a photo in a small box", jpegbytes::encoded({4000, 2000}), {40, 40}, QSize(80, 40)},
        {"a progressive JPEG as encoders write it",
         jpegbytes::encoded({300, 200}, true),
         {300, 200},
         QSize(300, 200)},
        {"a small picture, never enlarged", pngBytes({30, 20}, Qt::red), {300, 300}, QSize(30, 20)},
        {"a progressive JPEG of 200 scans", jpegbytes::withScans({256, 128}, 200), {64, 64}, std::nullopt},
        {"a JPEG that says it has 100 megapixels", hundredMegapixels, {64, 64}, std::nullopt},
        {"a stray byte hiding 8,000 scans", strayByte, {64, 64}, std::nullopt},
        {"a stray byte after the start marker hiding 8,000 scans", strayAfterStart, {64, 64}, std::nullopt},
        {"a reserved marker hiding 6,000 scans", reservedMarker, {64, 64}, std::nullopt},
        {"stray bytes a decoder passes over", strayBytes, {300, 200}, QSize(300, 200)},
        {"80,000 empty comment segments",
         jpegbytes::withSegments(jpegbytes::encoded({64, 32}), 80000, 0xFE),
         {64, 32},
         std::nullopt},
    };
    int number = 0;
    for (const auto& c : cases) {
        const QUrl url = writeFile(QStringLiteral("picture-%1.jpg").arg(++number), c.bytes);
        auto* view = new QLabel(window.get());
        view->setFixedSize(c.box);
        Answer answer;
        loader->setImage(view, url, placeholder, 0, answer.completion());
        ASSERT_TRUE(waitFor([&] { return answer.calls == 1; })) << c.label;
        EXPECT_EQ(view->pixmap().size(), c.shown.value_or(placeholder.size())) << c.label;
        EXPECT_EQ(bool(answer.error), !c.shown) << c.label;
        if (!c.shown)
            continue;
        auto* same = new QLabel(window.get());
        same->setFixedSize(c.box);
        Answer cached;
        loader->setImage(same, url, placeholder, 0, cached.completion());
        EXPECT_EQ(cached.calls, 1) << c.label << ": from memory, at once";
        EXPECT_EQ(same->pixmap().size(), view->pixmap().size()) << c.label;
    }
}

TEST_F(ImageLoaderTest, HttpPicturesAreCachedOnDiskAndACancelledLoadNeverAnswers) {
    PictureServer server(pngBytes({16, 9}, Qt::blue));
    Answer first;
    loader->setImage(label, server.url("/banner.png"), placeholder, net::ImageLoader::HighPriority,
                     first.completion());
    ASSERT_TRUE(waitFor([&] { return first.calls == 1; }));
    ASSERT_FALSE(first.error) << first.error->toStdString();
    EXPECT_EQ(shown(), QSize(16, 9));
    EXPECT_EQ(server.requests, 1);
    EXPECT_GT(loader->diskCache()->cacheSize(), 0);

    // Without the memory copy, the disk cache answers and the server is not asked again.
    loader->clearMemoryCache();
    label->clear();
    Answer fromDisk;
    loader->setImage(label, server.url("/banner.png"), placeholder, 0, fromDisk.completion());
    ASSERT_TRUE(waitFor([&] { return fromDisk.calls == 1; }));
    EXPECT_FALSE(fromDisk.error);
    EXPECT_EQ(shown(), QSize(16, 9));
    EXPECT_EQ(server.requests, 1);

    server.holding = true;
    Answer cancelled;
    loader->setImage(label, server.url("/slow.png"), placeholder, 0, cancelled.completion());
    ASSERT_TRUE(waitFor([&] { return server.requests == 2; }));
    loader->cancel(label);
    EXPECT_FALSE(loader->isLoading(label));
    // A view that goes away ends its load too.
    auto* leaving = new QLabel(window.get());
    Answer gone;
    loader->setImage(leaving, server.url("/slower.png"), placeholder, 0, gone.completion());
    delete leaving;
    EXPECT_FALSE(loader->isLoading(leaving));
    QTest::qWait(100);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(gone.calls, 0);
    EXPECT_EQ(shown(), QSize(4, 4));
}

TEST_F(ImageLoaderTest, OfflineFailsHttpOnlyAndFailNextFailsOnceWithoutBeingRemembered) {
    PictureServer server(pngBytes({5, 5}, Qt::green));
    const QUrl file = writePicture("local.png", {6, 6});

    loader->switches().setOffline(true);
    Answer offline, local;
    loader->setImage(label, server.url("/a.png"), placeholder, 0, offline.completion());
    EXPECT_EQ(offline.calls, 0); // later, as from the network
    ASSERT_TRUE(waitFor([&] { return offline.calls == 1; }));
    EXPECT_TRUE(offline.error);
    EXPECT_EQ(server.requests, 0);
    auto* other = new QLabel(window.get());
    loader->setImage(other, file, {}, 0, local.completion());
    ASSERT_TRUE(waitFor([&] { return local.calls == 1; }));
    EXPECT_FALSE(local.error);
    loader->switches().setOffline(false);

    loader->switches().failNextCall();
    Answer failed, next;
    loader->setImage(label, server.url("/a.png"), placeholder, 0, failed.completion());
    ASSERT_TRUE(waitFor([&] { return failed.calls == 1; }));
    EXPECT_TRUE(failed.error);
    loader->setImage(label, server.url("/a.png"), placeholder, 0, next.completion());
    ASSERT_TRUE(waitFor([&] { return next.calls == 1; }));
    EXPECT_FALSE(next.error);
    EXPECT_EQ(shown(), QSize(5, 5));
}

} // namespace
