// Whole-process start-up: the time from starting a program to its first drawn frame, for Tarvela (the launch
// screen, on a first run and on a later run with a licence chosen; the time until the splash has replaced it,
// the files open, is given too) and for a bare Qt window of the same size started the same way (offscreen
// platform, a home folder of its own). The two sides run in pairs, one right after the other, the side that
// goes first alternating from pair to pair, so that a machine that grows busier or quieter weighs on both
// alike; the last lines give the median of the pairs' ratios (Tarvela over the bare window).
#include "Data/QRVAppNames.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The first-frame (and splash) seconds of each side, and Tarvela's over the bare window's of the same pair.
std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}
std::map<std::string, std::vector<double>>& ratios() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}

QString program(const QString& name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// Seconds from the start of the process to its "first-frame" line and, for Tarvela, to its "splash-frame"
// line (the splash in place of the launch screen, the files open); none when the first never came.
struct Frames {
    double first = 0;
    std::optional<double> splash;
};

std::optional<Frames> frameSeconds(const QString& path, const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TARVELA_STARTUP_PROBE", "1");
    environment.insert("TARVELA_HOME", home);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(path, QStringList());
    QByteArray output;
    Frames frames;
    bool firstSeen = false;
    while (process.waitForReadyRead(20000)) {
        output += process.readAllStandardOutput();
        const double now = double(clock.nsecsElapsed()) / 1e9;
        if (!firstSeen && output.contains("first-frame")) {
            firstSeen = true;
            frames.first = now;
        }
        if (firstSeen && output.contains("splash-frame")) {
            frames.splash = now;
            break;
        }
    }
    process.waitForFinished(20000);
    if (!firstSeen)
        return std::nullopt;
    return frames;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration one pair: a bare window and Tarvela, in a home the preparation makes, the bare window first
// in every other pair. The iteration's time is Tarvela's.
void measurePairs(benchmark::State& state, const std::string& name,
                  const std::function<QString(QTemporaryDir&)>& prepareHome) {
    bool bareFirst = true;
    for (auto _ : state) {
        QTemporaryDir bareHome;
        QTemporaryDir home;
        const QString folder = prepareHome(home);
        const auto bareWindow = [&] { return frameSeconds(program("StartupBareWindow"), bareHome.path()); };
        std::optional<Frames> bare = bareFirst ? bareWindow() : std::nullopt;
        const std::optional<Frames> tarvela = frameSeconds(program("Tarvela"), folder);
        if (!bareFirst)
            bare = bareWindow();
        bareFirst = !bareFirst;
        if (!bare || !tarvela) {
            state.SkipWithError("no first frame reported");
            return;
        }
        state.SetIterationTime(tarvela->first);
        samples()["bare"].push_back(bare->first);
        samples()[name].push_back(tarvela->first);
        ratios()[name].push_back(tarvela->first / bare->first);
        if (tarvela->splash) {
            samples()[name + " splash"].push_back(*tarvela->splash);
            ratios()[name + " splash"].push_back(*tarvela->splash / bare->first);
        }
    }
    state.counters["x_bare"] = median(ratios()[name]);
}

QString emptyHome(QTemporaryDir& home) {
    return home.path();
}

// A home after a first run in which the learner chose B2.
QString laterRunHome(QTemporaryDir& home) {
    frameSeconds(program("Tarvela"), home.path());
    qputenv("TARVELA_HOME", home.path().toUtf8());
    QRVDatabaseManager::shared().resetForTesting();
    QRVDatabaseManager::shared().setConfiguration(
        QRVConfiguration(qint64(QRVLicenseType(QRVLicenseType::otoB2).rawValue()),
                         QRVConfiguration::ConfigurationType::licenseIsLearning, true));
    qunsetenv("TARVELA_HOME");
    return home.path();
}

void BM_TarvelaFirstRun(benchmark::State& state) {
    measurePairs(state, "first", emptyHome);
}
void BM_TarvelaLaterRun(benchmark::State& state) {
    measurePairs(state, "later", laterRunHome);
}

constexpr int kRuns = 15;
BENCHMARK(BM_TarvelaFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_TarvelaLaterRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);

} // namespace

int main(int argc, char** argv) {
    QRVAppNames::install();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double bare = median(samples()["bare"]);
    if (bare > 0) {
        std::printf("median first frame: bare window %.1f ms\n", bare * 1000);
        for (const auto& [name, label] :
             {std::pair{"first", "Tarvela first run"}, std::pair{"later", "Tarvela later run"}})
            for (const auto& [suffix, what] :
                 {std::pair{"", "first frame"}, std::pair{" splash", "splash drawn"}}) {
                const std::string key = std::string(name) + suffix;
                if (ratios()[key].empty())
                    continue;
                std::printf("median %s: %s %.1f ms; median of %zu pairs: %.2fx the bare window\n", what,
                            label, median(samples()[key]) * 1000, ratios()[key].size(),
                            median(ratios()[key]));
            }
    }
    return 0;
}
