// Kills the app at random moments and checks that the learner's history survives every kill.
//
// The history is first made by one whole launch when the home has none. Each run then starts a child process
// that takes the home's lock, runs the app's launch sequence and then records answers to random questions as
// fast as it can, printing each answer before it records it and again once it is committed. The parent kills the child with SIGKILL at a random moment (during the launch, a compaction,
// an answer or a checkpoint), then opens the history read-only, runs SQLite's full integrity check and
// compares every question's learned count with the answers the child reported committed: none may be missing,
// and at most the one answer in flight at the kill may be there without its report. Kills that find nothing
// committed prove nothing: while the answers committed fall short of the minimum (one per kill unless given),
// a run killed before its first commit widens the window for the next ones (up to eight times the one given),
// and a loop that still ends short of the minimum fails.
//
// With --first-launch each run is a first launch on a fresh home of its own, killed within moments of the
// history's file appearing (while the history is being created); the next launch on that home must open the
// history and record an answer.
//
// Everything the children write stays under the given home (their temporary folder included); the tool does
// not run without one. A short loop runs in the test suite; longer ones by hand:
//   build/bin/HistoryCrashLoop --home DIR [--runs N] [--seed S] [--max-ms M] [--min-answers A]
//   build/bin/HistoryCrashLoop --home DIR --first-launch [--runs N] [--seed S] [--window-us U]
#include "App/QRVAppDelegate.h"
#include "Data/QRVAppNames.h"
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
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const QRVLicenseType kLicense = QRVLicenseType::otoB2;
// Longer than any launch, killed or not, takes.
constexpr int kLaunchTimeoutMilliseconds = 30000;

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Histories a launch found damaged, kept aside and replaced by what still read of them (their logs not
// counted). A kill must never leave one.
int damagedHistoriesIn(const QString& folder) {
    int count = 0;
    for (const QString& name : QDir(folder).entryList({"*.damaged-*"}, QDir::Files))
        count += name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")) ? 0 : 1;
    return count;
}

// The child: the app's launch, then answers until it is killed (or, with a limit, until it has given them).
int runChild(const QString& givenHome, int answers) {
    // A child that would write anywhere but the home it was given stops before it writes anything.
    if (platform::folders::home() != QDir::cleanPath(QFileInfo(givenHome).absoluteFilePath())) {
        say("wrong-home " + platform::folders::home().toUtf8());
        return 5;
    }
    platform::InstanceLock lock(QRVAppDelegate::instanceLockFolder());
    if (!lock.tryLock()) {
        say(lock.isHeldByAnother() ? "locked-out" : "lock-failed");
        return 2;
    }
    platform::folders::keepLibraryPrivate();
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
    for (int given = 0; answers == 0 || given < answers; ++given) {
        const auto& question = (*questions)[size_t(random.bounded(int(questions->size())))];
        const QByteArray id = QByteArray::number(question->questionID);
        say("answering " + id);
        const bool wrong = random.bounded(2) == 0;
        if (databases.recordAnswer(kLicense, question.get(), wrong, QList<qint64>{wrong ? 2 : 1}))
            say("committed " + id);
        else
            say("not-committed " + id);
    }
    return 0;
}

// A child process on a home, its standard error appended to the tool's log of children in the top home; its
// temporary folder is the tool's, inside that home.
struct Children {
    QString home; // the home given to the tool

    void start(QProcess& child, const QString& childHome, const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TARVELA_HOME", childHome);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.setStandardErrorFile(QDir(home).filePath("children.log"), QIODevice::Append);
        child.start(QCoreApplication::applicationFilePath(), QStringList{"--child", "--home", childHome} + arguments);
        child.waitForStarted();
    }
};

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
    int wrongHome = 0;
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

int runParent(int runs, quint32 seed, int maxMilliseconds, qint64 minAnswers, const QString& home) {
    const QByteArray key = applicationKey();
    if (key.size() != 64) {
        std::fprintf(stderr, "No usable AppConfiguration.json in %s\n",
                     qPrintable(platform::folders::bundle()));
        return 1;
    }
    const Children children{home};
    qputenv("TARVELA_HOME", home.toUtf8());
    const QString historyPath = QRVDatabaseManager::userHistoryDatabasePath();
    QRandomGenerator random(seed);
    // The kills are of launches on a home whose history exists (a first launch killed while the history is
    // created is --first-launch's matter): one whole launch makes it when it is missing, and what the history
    // holds before the first kill counts as committed.
    if (!QFile::exists(historyPath)) {
        QProcess first;
        children.start(first, home, {"--answers", "1"});
        if (!first.waitForFinished(kLaunchTimeoutMilliseconds) || first.exitCode() != 0) {
            first.kill();
            std::printf("The first launch on %s did not record an answer\n", qPrintable(home));
            return 1;
        }
    }
    QString baseIntegrity;
    const std::optional<QHash<qint64, qint64>> base = readHistory(historyPath, key, &baseIntegrity);
    if (!base) {
        std::printf("The history does not open before the first kill: %s\n", qPrintable(baseIntegrity));
        return 1;
    }
    QHash<qint64, qint64> committed = *base; // answers committed, by question
    QHash<qint64, qint64> inFlight;          // answers under way at a kill, by question
    Figures figures;
    std::printf("Home %s, seed %u, kills within %d ms of each start\n", qPrintable(home), seed,
                maxMilliseconds);
    const int widest = maxMilliseconds * 8;
    int window = maxMilliseconds;

    for (int run = 1; run <= runs; ++run) {
        QProcess child;
        const int killAfter = random.bounded(window + 1);
        QElapsedTimer clock;
        clock.start();
        children.start(child, home, {});
        while (clock.elapsed() < killAfter && child.state() == QProcess::Running)
            child.waitForReadyRead(int(std::max<qint64>(1, killAfter - clock.elapsed())));
        const bool endedByItself = child.state() != QProcess::Running;
        child.kill(); // SIGKILL
        child.waitForFinished();

        bool launched = false;
        bool committedAny = false;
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
                committedAny = true;
                answering.reset();
            } else if (what == "not-committed") {
                ++figures.answersNotCommitted;
                answering.reset();
            } else if (what == "locked-out") {
                ++figures.lockedOut;
            } else if (what == "wrong-home") {
                ++figures.wrongHome;
                std::printf("run %d: the child's home is %s, not the given one\n", run, words.value(1).constData());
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
        // A slow machine: the launch takes most of the window.
        if (!committedAny && figures.answersCommitted < minAnswers && window < widest) {
            window = std::min(widest, std::max(window * 3 / 2, window + 1));
            std::printf("run %d: nothing committed before the kill; kills now within %d ms\n", run, window);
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
    const int replaced = damagedHistoriesIn(QFileInfo(historyPath).absolutePath());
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
    std::printf("Logs set aside: %lld; damaged histories replaced: %d; starts locked out: %d; children on "
                "another home: %d; other child failures: %d\n",
                static_cast<long long>(setAside.size()), replaced, figures.lockedOut, figures.wrongHome,
                figures.otherChildFailures);
    const bool enough = figures.answersCommitted >= minAnswers;
    if (!enough)
        std::printf("Too few answers were committed to prove anything: %lld, at least %lld wanted (kills "
                    "within %d ms at the end)\n",
                    figures.answersCommitted, minAnswers, window);
    const bool sound = enough && figures.answersLost == 0 && figures.answersUnexpected == 0 &&
                       figures.integrityFailures == 0 && figures.historyOpenFailures == 0 &&
                       setAside.isEmpty() && replaced == 0 && figures.lockedOut == 0 && figures.wrongHome == 0 &&
                       figures.otherChildFailures == 0;
    std::printf("%s\n", sound ? "Every committed answer survived every kill." : "FAULTS FOUND");
    return sound ? 0 : 1;
}

// What a child printed, line by line, and whether one of its lines begins with the word.
bool said(const QList<QByteArray>& lines, const QByteArray& word) {
    for (const QByteArray& line : lines)
        if (line.trimmed().split(' ').first() == word)
            return true;
    return false;
}

// First launches on fresh homes, each killed within windowMicroseconds of the history's file appearing; the
// next launch on that home must open the history and record an answer. A home that passes is removed; one
// that does not is kept for a look.
int runFirstLaunches(int runs, quint32 seed, qint64 windowMicroseconds, const QString& home) {
    const Children children{home};
    QRandomGenerator random(seed);
    qputenv("TARVELA_HOME", home.toUtf8());
    const QString historyInHome = QDir(home).relativeFilePath(QRVDatabaseManager::userHistoryDatabasePath());
    const auto historyPathIn = [&historyInHome](const QString& childHome) {
        return QDir(childHome).filePath(historyInHome);
    };
    // Without a window given, kills spread over the time from the file's appearance to the end of an
    // unkilled first launch.
    if (windowMicroseconds <= 0) {
        const QString calibration = QDir(home).filePath("first-launch-calibration");
        QProcess child;
        children.start(child, calibration, {"--answers", "1"});
        QElapsedTimer clock;
        clock.start();
        qint64 appeared = -1;
        QByteArray output;
        while (child.state() == QProcess::Running && clock.elapsed() < kLaunchTimeoutMilliseconds) {
            if (appeared < 0 && QFileInfo::exists(historyPathIn(calibration)))
                appeared = clock.nsecsElapsed() / 1000;
            child.waitForReadyRead(0);
            output += child.readAllStandardOutput();
            if (output.contains("launched"))
                break;
            QThread::usleep(50);
        }
        windowMicroseconds = appeared < 0 ? 0 : clock.nsecsElapsed() / 1000 - appeared;
        child.waitForFinished(kLaunchTimeoutMilliseconds);
        if (appeared < 0 || windowMicroseconds <= 0) {
            std::printf("The calibration launch did not create the history\n");
            return 1;
        }
        QDir(calibration).removeRecursively();
    }
    std::printf("Home %s, seed %u, first launches killed within %lld us of the history's appearance\n",
                qPrintable(home), seed, static_cast<long long>(windowMicroseconds));
    std::fflush(stdout);

    int killed = 0, endedBeforeTheKill = 0, neverCreated = 0, unusable = 0, otherFailures = 0, wrongHome = 0;
    int setAside = 0, replaced = 0;
    for (int run = 1; run <= runs; ++run) {
        const QString runHome = QDir(home).filePath(QStringLiteral("first-launch-%1").arg(run));
        const qint64 killAfter = random.bounded(int(windowMicroseconds) + 1);
        QProcess child;
        children.start(child, runHome, {});
        QElapsedTimer clock;
        clock.start();
        while (child.state() == QProcess::Running && !QFileInfo::exists(historyPathIn(runHome)) &&
               clock.elapsed() < kLaunchTimeoutMilliseconds)
            QThread::usleep(20);
        const bool appeared = QFileInfo::exists(historyPathIn(runHome));
        if (appeared)
            QThread::usleep(static_cast<unsigned long>(killAfter));
        const bool running = child.state() == QProcess::Running;
        child.kill(); // SIGKILL
        child.waitForFinished();
        const QList<QByteArray> killedSaid = child.readAllStandardOutput().split('\n');
        if (said(killedSaid, "wrong-home")) {
            ++wrongHome;
            std::printf("run %d: the child's home is not the given one\n", run);
            continue;
        }
        if (!appeared) {
            ++neverCreated;
            std::printf("run %d: the history never appeared\n", run);
            continue;
        }
        ++(running ? killed : endedBeforeTheKill);

        // The next launch on that home.
        QProcess next;
        children.start(next, runHome, {"--answers", "1"});
        const bool ended = next.waitForFinished(kLaunchTimeoutMilliseconds);
        const QList<QByteArray> nextSaid = next.readAllStandardOutput().split('\n');
        setAside += int(QDir(QFileInfo(historyPathIn(runHome)).absolutePath())
                            .entryList({"*.set-aside-*"}, QDir::Files)
                            .size());
        replaced += damagedHistoriesIn(QFileInfo(historyPathIn(runHome)).absolutePath());
        if (ended && next.exitCode() == 0 && said(nextSaid, "launched") && said(nextSaid, "committed")) {
            QDir(runHome).removeRecursively();
        } else if (said(nextSaid, "launch-failed")) {
            ++unusable;
            std::printf("run %d (killed %lld us after the history appeared): the next launch does not open "
                        "the history; home kept in %s\n",
                        run, static_cast<long long>(killAfter), qPrintable(runHome));
        } else {
            ++otherFailures;
            std::printf("run %d: the next launch %s; home kept in %s\n", run,
                        ended ? "did not record an answer" : "did not end", qPrintable(runHome));
            if (!ended)
                next.kill();
        }
        next.waitForFinished();
        if (run % 20 == 0)
            std::printf("run %d: %d homes left unusable so far\n", run, unusable);
        std::fflush(stdout);
    }
    std::printf("\nFirst launches: %d (killed: %d, ended before the kill: %d, history never appeared: %d)\n",
                runs, killed, endedBeforeTheKill, neverCreated);
    std::printf("Homes whose next launch did not open the history: %d; other failures of the next launch: %d; "
                "children on another home: %d; logs set aside: %d; damaged histories replaced: %d\n",
                unusable, otherFailures, wrongHome, setAside, replaced);
    const bool sound =
        unusable == 0 && otherFailures == 0 && wrongHome == 0 && neverCreated == 0 && replaced == 0;
    std::printf("%s\n", sound ? "Every home opened and recorded after its killed first launch." : "FAULTS FOUND");
    return sound ? 0 : 1;
}

} // namespace

// The folder given with --home (or --home=), read before Qt starts: Qt makes its own runtime folder in the
// temporary folder as it starts, and that goes under the home too.
QString homeArgument(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--home" && i + 1 < argc)
            return QFile::decodeName(argv[i + 1]);
        if (argument.startsWith("--home="))
            return QFile::decodeName(argument.mid(7));
    }
    return {};
}

int main(int argc, char** argv) {
    // The app's names first: without them the home variable means nothing and the children would write into
    // the desktop's own data folder.
    QRVAppNames::install();
    const QString given = homeArgument(argc, argv);
    const bool help = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
    });
    if (given.isEmpty() && !help) {
        std::fprintf(stderr, "HistoryCrashLoop writes only under a home of its own: give it with --home DIR\n");
        return 2;
    }
    const QString home = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    if (!help && !QDir().mkpath(QDir(home).filePath("tmp"))) {
        std::fprintf(stderr, "Cannot make the folder %s\n", qPrintable(home));
        return 2;
    }
    if (!given.isEmpty())
        qputenv("TMPDIR", QFile::encodeName(QDir(home).filePath("tmp")));
    // No window is shown: the launch needs the interface classes, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarvela");
    QApplication::setOrganizationName("Tarvela");
    QCommandLineParser parser;
    parser.addOption({"child", "Run as the child that is killed."});
    parser.addOption({"answers", "As the child: end after this many answers (0: answer until killed).", "N", "0"});
    parser.addOption({"runs", "Number of kills.", "N", "200"});
    parser.addOption({"seed", "Seed of the kill moments.", "S", "1"});
    parser.addOption({"max-ms", "Kill within this many milliseconds of each start (widened, up to eight times, "
                                "while too few answers are committed).", "M", "1000"});
    parser.addOption({"min-answers", "Fail when fewer answers than this are committed (default: one per run).",
                      "A", "-1"});
    parser.addOption({"first-launch", "Kill first launches on fresh homes while the history is created."});
    parser.addOption({"window-us",
                      "With --first-launch: kill within this many microseconds of the history's appearance "
                      "(default: measured, up to the end of an unkilled first launch).",
                      "U", "0"});
    parser.addOption({"home", "The folder everything is written under (required).", "DIR"});
    parser.process(app);
    if (parser.isSet("child"))
        return runChild(home, parser.value("answers").toInt());
    if (parser.isSet("first-launch"))
        return runFirstLaunches(parser.value("runs").toInt(), parser.value("seed").toUInt(),
                                parser.value("window-us").toLongLong(), home);
    const int runs = parser.value("runs").toInt();
    const qint64 minAnswers = parser.value("min-answers").toLongLong();
    return runParent(runs, parser.value("seed").toUInt(), parser.value("max-ms").toInt(),
                     minAnswers < 0 ? runs : minAnswers, home);
}
