// Whole-process start-up: the time from starting a program to its first drawn frame, for Tarvela (the launch
// screen, on a first run and on a later run with a licence chosen; the time until the splash has replaced it,
// the files open, is given too) and for a bare Qt window of the same size started the same way (offscreen
// platform, a home folder of its own). The last lines give Tarvela's medians as multiples of the bare
// window's.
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

std::map<std::string, std::vector<double>>& samples() {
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

void measure(benchmark::State& state, const std::string& name, const QString& path,
             const std::function<QString(QTemporaryDir&)>& prepareHome) {
    for (auto _ : state) {
        QTemporaryDir home;
        const QString folder = prepareHome(home);
        const std::optional<Frames> frames = frameSeconds(path, folder);
        if (!frames) {
            state.SkipWithError("no first frame reported");
            return;
        }
        state.SetIterationTime(frames->first);
        samples()[name].push_back(frames->first);
        if (frames->splash)
            samples()[name + " splash"].push_back(*frames->splash);
    }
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

void BM_BareQtWindow(benchmark::State& state) {
    measure(state, "bare", program("StartupBareWindow"), emptyHome);
}
void BM_TarvelaFirstRun(benchmark::State& state) {
    measure(state, "first", program("Tarvela"), emptyHome);
}
void BM_TarvelaLaterRun(benchmark::State& state) {
    measure(state, "later", program("Tarvela"), laterRunHome);
}

constexpr int kRuns = 15;
BENCHMARK(BM_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_TarvelaFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_TarvelaLaterRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
            if (const double value = median(samples()[name]); value > 0) {
                std::printf("median first frame: %s %.1f ms = %.2fx the bare window\n", label, value * 1000,
                            value / bare);
                if (const double splash = median(samples()[std::string(name) + " splash"]); splash > 0)
                    std::printf("median splash drawn: %s %.1f ms = %.2fx the bare window\n", label,
                                splash * 1000, splash / bare);
            }
    }
    return 0;
}
