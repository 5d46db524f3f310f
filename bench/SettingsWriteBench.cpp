// A settings change (one value set, the file replaced whole, synced, read back, the previous file kept as the
// copy) against a plain synced write of the same bytes (a new file synced and renamed in, as Qt's save file
// does) and against the two such writes a change cost when the copy was written as a second file. The files
// are made in a folder under the current one, so that the disk measured is the one the bench runs from.
// Run: build/bin/SettingsWriteBench
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* g_folder = nullptr;

// A learner's settings of ordinary size: a few dozen values.
void fill(platform::UserDefaults& settings) {
    for (int i = 0; i < 40; ++i)
        settings.setValue(QStringLiteral("kQRVSetting%1").arg(i), i * 7);
}

QByteArray bytesOf(const platform::UserDefaults& settings) {
    QFile file(settings.filePath());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

bool savedWithQt(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

void BM_SettingsChange(benchmark::State& state) {
    platform::UserDefaults settings(g_folder->filePath("change.json"));
    fill(settings);
    qlonglong page = 0;
    for (auto _ : state)
        settings.setValue(QStringLiteral("kQRVPracticePosition"), ++page);
}
BENCHMARK(BM_SettingsChange)->Unit(benchmark::kMillisecond);

void BM_PlainSyncedWrite(benchmark::State& state) {
    platform::UserDefaults settings(g_folder->filePath("plain-source.json"));
    fill(settings);
    const QByteArray bytes = bytesOf(settings);
    const QString path = g_folder->filePath("plain.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(savedWithQt(path, bytes));
}
BENCHMARK(BM_PlainSyncedWrite)->Unit(benchmark::kMillisecond);

void BM_FileAndSecondCopy(benchmark::State& state) {
    platform::UserDefaults settings(g_folder->filePath("two-source.json"));
    fill(settings);
    const QByteArray bytes = bytesOf(settings);
    const QString path = g_folder->filePath("two.json");
    for (auto _ : state) {
        benchmark::DoNotOptimize(savedWithQt(path, bytes));
        benchmark::DoNotOptimize(savedWithQt(path + QStringLiteral(".last-good"), bytes));
    }
}
BENCHMARK(BM_FileAndSecondCopy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder(QDir::current().filePath(QStringLiteral("settings-write-bench-XXXXXX")));
    g_folder = &folder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
