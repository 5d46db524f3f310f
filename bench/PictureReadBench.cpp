// Reading a camera-sized PNG (6000 x 4000) in the picture chooser, at 16 and at 8 bits a channel: its
// thumbnail (a tile of the grid at twice the screen's density) and the picture handed over (scaled down to
// the chooser's pixel budget). The pictures are a photo-like gradient with grain, written once by Qt into a
// folder under the current one. Goal: a 16-bit one takes at most twice the time of the same picture at 8
// bits. Run: build/bin/PictureReadBench
#include "Platform/UI/PictureFiles.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using platform::ui::PictureFiles;

QTemporaryDir* g_folder = nullptr;

// A sensor's grain: a cheap generator, the same numbers every run.
struct Grain {
    quint32 state = 7;
    quint32 next() { return state = state * 1664525u + 1013904223u; }
};

QString pictureFile(int bits) {
    const QString path = g_folder->filePath(QStringLiteral("photo-%1.png").arg(bits));
    if (QFile::exists(path))
        return path;
    QImage photo(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 6000, 4000);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(230, 200, 120));
    painter.fillRect(photo.rect(), sky);
    painter.end();
    // Grain in the low bits of every channel, as a sensor leaves it: what keeps a photo from compressing to
    // nothing. The 16-bit picture is the 8-bit one with a lower byte of grain.
    Grain grain;
    for (int y = 0; y < photo.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            pixel[x] ^= (grain.next() >> 8) & 0x030303;
    }
    if (bits == 16) {
        photo.convertTo(QImage::Format_RGBX64);
        for (int y = 0; y < photo.height(); ++y) {
            auto* channel = reinterpret_cast<quint16*>(photo.scanLine(y));
            for (int i = 0; i < photo.width() * 4; ++i)
                if (i % 4 != 3)
                    channel[i] = quint16((channel[i] & 0xff00) | (grain.next() >> 24));
        }
    }
    photo.save(path, "PNG");
    return path;
}

void BM_Thumbnail(benchmark::State& state) {
    const QString path = pictureFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureFiles::thumbnail(path, 190));
}
BENCHMARK(BM_Thumbnail)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_PictureHandedOver(benchmark::State& state) {
    const QString path = pictureFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureFiles::read(path));
}
BENCHMARK(BM_PictureHandedOver)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    PictureFiles::allowPhotoSizedReads();
    QTemporaryDir folder(QDir::current().filePath(QStringLiteral("PictureReadBench-XXXXXX")));
    g_folder = &folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
