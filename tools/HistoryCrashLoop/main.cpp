// Kills the app at random moments and checks that the learner's history survives every kill.
//
// Each run starts a child process that takes the home's lock, runs the app's launch sequence and then records
// answers to random questions as fast as it can, printing each answer before it records it and again once it
// is committed. The parent kills the child with SIGKILL at a random moment (during the launch, a compaction,
// an answer or a checkpoint), then opens the history read-only, runs SQLite's full integrity check and
// compares every question's learned count with the answers the child reported committed: none may be missing,
// and at most the one answer in flight at the kill may be there without its report.
//
// Run by hand: build/bin/HistoryCrashLoop [--runs N] [--seed S] [--max-ms M] [--home DIR]
#include "App/QRVAppDelegate.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionHistory.h"
#include "Data/QRVStoredClasses.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/InstanceLock.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

const QRVLicenseType kLicense = QRVLicenseType::otoB2;

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The child: the app's launch, then answers until it is killed.
int runChild() {
    platform::InstanceLock lock(QRVAppDelegate::instanceLockFolder());
    if (!lock.tryLock()) {
        say("locked-out");
        return 2;
    }
    QRVDatabaseManager& databases = QRVDatabaseManager::shared();
    databases.setConfiguration(QRVConfiguration(
        qint64(kLicense.rawValue()), QRVConfiguration::ConfigurationType::licenseIsLearning, true));
    QRVAppDelegate delegate;
    if (!delegate.didFinishLaunching({}) || !databases._realmLicensePracticeHistory600) {
        say("launch-failed");
        return 3;
    }
    say("launched " + QByteArray::number(QRVConfigurationManager::sessionCounting()));
    const std::optional<QRVDatabaseManager::Questions> questions =
        databases.questions(kLicense, std::nullopt);
    if (!questions || questions->empty()) {
        say("no-questions");
        return 4;
    }
    QRandomGenerator random = QRandomGenerator::securelySeeded();
    for (;;) {
        const auto& question = (*questions)[size_t(random.bounded(int(questions->size())))];
        const QByteArray id = QByteArray::number(question->questionID);
        say("answering " + id);
        const bool wrong = random.bounded(2) == 0;
        if (databases.recordAnswer(kLicense, question.get(), wrong, QList<qint64>{wrong ? 2 : 1}))
            say("committed " + id);
        else
            say("not-committed " + id);
    }
}

struct Figures {
    int runs = 0;
    int killedDuringLaunch = 0;
    int killedWhileAnswering = 0;
    int compactionSessions = 0;
    qint64 answersCommitted = 0;
    int answersInFlight = 0;
    int inFlightFoundCommitted = 0;
    qint64 answersLost = 0;
    qint64 answersUnexpected = 0;
    qint64 answersNotCommitted = 0;
    int integrityFailures = 0;
    int historyOpenFailures = 0;
    int lockedOut = 0;
    int otherChildFailures = 0;
};

// What the history holds now: learned count by question, read as the app reads it but without writing
// anything.
std::optional<QHash<qint64, qint64>> readHistory(const QString& path, const QByteArray& key,
                                                 QString* integrity) {
    platform::store::StoreError error;
    const auto db =
        QKDatabaseManager::openDatabase(path, 2, true, key, false, QRVStoredClasses::allSchemas(), &error);
    if (!db) {
        *integrity = error.message;
        return std::nullopt;
    }
    sqlite3_stmt* check = nullptr;
    auto* handle = static_cast<sqlite3*>(db->nativeHandle());
    *integrity = QStringLiteral("no answer");
    if (sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        *integrity = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
    sqlite3_finalize(check);
    platform::store::Query query;
    query.className = QRVQuestionHistory::storedClass().className();
    QHash<qint64, qint64> learned;
    for (const platform::store::Object& object : db->objects(query)) {
        const QRVQuestionHistory history = QRVQuestionHistory::storedClass().fromObject(object, db.get());
        if (history.licenseType == kLicense.rawValue())
            learned[history.questionID] += history.learnedCount;
    }
    return learned;
}

QByteArray applicationKey() {
    QFile file(platform::folders::bundleResource("AppConfiguration", "json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("databaseKey").toString().toUtf8();
}

int runParent(int runs, quint32 seed, int maxMilliseconds, const QString& home) {
    const QByteArray key = applicationKey();
    if (key.size() != 64) {
        std::fprintf(stderr, "No usable AppConfiguration.json in %s\n",
                     qPrintable(platform::folders::bundle()));
        return 1;
    }
    qputenv("TARVELA_HOME", home.toUtf8());
    const QString historyPath = QRVDatabaseManager::userHistoryDatabasePath();
    QRandomGenerator random(seed);
    QHash<qint64, qint64> committed; // answers the children reported committed, by question
    QHash<qint64, qint64> inFlight;  // answers under way at a kill, by question
    Figures figures;
    std::printf("Home %s, seed %u, kills within %d ms of each start\n", qPrintable(home), seed,
                maxMilliseconds);

    for (int run = 1; run <= runs; ++run) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TARVELA_HOME", home);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.setStandardErrorFile(QDir(home).filePath("children.log"), QIODevice::Append);
        const int killAfter = random.bounded(maxMilliseconds + 1);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {"--child"});
        child.waitForStarted();
        while (clock.elapsed() < killAfter && child.state() == QProcess::Running)
            child.waitForReadyRead(int(std::max<qint64>(1, killAfter - clock.elapsed())));
        const bool endedByItself = child.state() != QProcess::Running;
        child.kill(); // SIGKILL
        child.waitForFinished();

        bool launched = false;
        std::optional<qint64> answering;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.trimmed().split(' ');
            const QByteArray& what = words.first();
            const qint64 id = words.size() > 1 ? words[1].toLongLong() : 0;
            if (what == "launched") {
                launched = true;
                figures.compactionSessions += id % 5 == 0 ? 1 : 0;
            } else if (what == "answering") {
                answering = id;
            } else if (what == "committed") {
                ++committed[id];
                ++figures.answersCommitted;
                answering.reset();
            } else if (what == "not-committed") {
                ++figures.answersNotCommitted;
                answering.reset();
            } else if (what == "locked-out") {
                ++figures.lockedOut;
            } else if (!what.isEmpty()) {
                ++figures.otherChildFailures;
            }
        }
        if (endedByItself)
            ++figures.otherChildFailures;
        ++figures.runs;
        ++(launched ? figures.killedWhileAnswering : figures.killedDuringLaunch);
        if (answering) {
            ++inFlight[*answering];
            ++figures.answersInFlight;
        }

        QString integrity;
        const std::optional<QHash<qint64, qint64>> learned =
            QFile::exists(historyPath) ? readHistory(historyPath, key, &integrity) : QHash<qint64, qint64>{};
        if (!learned) {
            ++figures.historyOpenFailures;
            std::printf("run %d: the history does not open: %s\n", run, qPrintable(integrity));
            continue;
        }
        if (!integrity.isEmpty() && integrity != QLatin1String("ok")) {
            ++figures.integrityFailures;
            std::printf("run %d: integrity check: %s\n", run, qPrintable(integrity));
        }
        qint64 lost = 0;
        for (auto it = committed.cbegin(); it != committed.cend(); ++it)
            lost += std::max<qint64>(0, it.value() - learned->value(it.key()));
        // An answer in flight at the kill may have committed: then it is a known one from now on.
        for (auto it = learned->cbegin(); it != learned->cend(); ++it) {
            const qint64 extra = it.value() - committed.value(it.key());
            if (extra > inFlight.value(it.key())) {
                figures.answersUnexpected += extra - inFlight.value(it.key());
                std::printf("run %d: question %lld holds %lld answers more than reported\n", run, it.key(),
                            extra - inFlight.value(it.key()));
            }
            if (extra > 0) {
                committed[it.key()] += extra;
                figures.inFlightFoundCommitted += int(std::min(extra, inFlight.value(it.key())));
            }
        }
        inFlight.clear();
        if (lost > 0) {
            figures.answersLost += lost;
            std::printf("run %d: %lld committed answers are missing\n", run, lost);
        }
        if (run % 20 == 0)
            std::printf("run %d: %lld answers committed so far, %d kills during the launch\n", run,
                        figures.answersCommitted, figures.killedDuringLaunch);
        std::fflush(stdout);
    }

    const QStringList setAside =
        QDir(QFileInfo(historyPath).absolutePath()).entryList({"*.set-aside-*"}, QDir::Files);
    std::printf(
        "\nRuns: %d (killed during the launch: %d, while answering: %d; sessions with a compaction: %d)\n",
        figures.runs, figures.killedDuringLaunch, figures.killedWhileAnswering, figures.compactionSessions);
    std::printf("Answers reported committed: %lld; not committed (reported): %lld\n",
                figures.answersCommitted, figures.answersNotCommitted);
    std::printf("Answers in flight at a kill: %d, of which found committed: %d\n", figures.answersInFlight,
                figures.inFlightFoundCommitted);
    std::printf("Committed answers missing: %lld; answers found that were never reported: %lld\n",
                figures.answersLost, figures.answersUnexpected);
    std::printf("Integrity check failures: %d; history did not open: %d\n", figures.integrityFailures,
                figures.historyOpenFailures);
    std::printf("Logs set aside: %lld; starts locked out: %d; other child failures: %d\n",
                static_cast<long long>(setAside.size()), figures.lockedOut, figures.otherChildFailures);
    const bool sound = figures.answersLost == 0 && figures.answersUnexpected == 0 &&
                       figures.integrityFailures == 0 && figures.historyOpenFailures == 0 &&
                       setAside.isEmpty() && figures.lockedOut == 0 && figures.otherChildFailures == 0;
    std::printf("%s\n", sound ? "Every committed answer survived every kill." : "FAULTS FOUND");
    return sound ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // No window is shown: the launch needs the interface classes, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarvela");
    QApplication::setOrganizationName("Tarvela");
    QCommandLineParser parser;
    parser.addOption({"child", "Run as the child that is killed."});
    parser.addOption({"runs", "Number of kills.", "N", "200"});
    parser.addOption({"seed", "Seed of the kill moments.", "S", "1"});
    parser.addOption({"max-ms", "Kill within this many milliseconds of each start.", "M", "1000"});
    parser.addOption({"home", "Home folder (default: a new temporary one).", "DIR"});
    parser.process(app);
    if (parser.isSet("child"))
        return runChild();
    QTemporaryDir temporary;
    const QString home = parser.isSet("home") ? parser.value("home") : temporary.path();
    return runParent(parser.value("runs").toInt(), parser.value("seed").toUInt(),
                     parser.value("max-ms").toInt(), home);
}
