// Opening the nine database files, loading a licence's question list and recording one answer, each measured
// on the encrypted files and on unencrypted copies of the same files, side by side in one run.
#include "Data/QRVAppNames.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVStoredClasses.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/ObjectStore/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <sqlite3.h>

namespace {

namespace store = platform::store;

const char* const kContentFiles[] = {"QRVQuestion600", "QRVExam600", "QRVSign", "QRVQuestionSignReference",
                                     "QRVTip", "QRVTipTheory", "QRVLaw", "QRVAdministrativeDivision"};

struct Fixture {
    QTemporaryDir dir;
    QByteArray key;
    QStringList encrypted; // nine files: eight content files and a history file
    QStringList plain;     // unencrypted copies of the same nine files

    Fixture() {
        QFile config(platform::folders::bundleResource("AppConfiguration", "json"));
        config.open(QIODevice::ReadOnly);
        key = QJsonDocument::fromJson(config.readAll()).object().value("databaseKey").toString().toUtf8();

        for (const char* name : kContentFiles)
            encrypted << platform::folders::bundleResource(name, "realm");
        // A history file with a few hundred records, as a learner's would have.
        const QString history = dir.filePath("QRVUserHistory600.realm");
        auto db = store::Database::open({history, key, false, 2, false, QRVStoredClasses::allSchemas()});
        if (db)
            db->write([](store::WriteTransaction& t) {
                for (int i = 1; i <= 300; ++i)
                    t.add("QuestionHistory", {QString("H%1").arg(i), qint64(6), qint64(i), qint64(1), qint64(1),
                                              qint64(0), false, store::IntList{1}});
                return true;
            });
        db.reset();
        encrypted << history;

        for (const QString& path : encrypted)
            plain << exportPlain(path);
    }

    // Copies the file, then writes an unencrypted twin of the copy with SQLCipher's export.
    QString exportPlain(const QString& path) {
        const QString copy = dir.filePath("enc-" + QFileInfo(path).fileName());
        const QString out = dir.filePath("plain-" + QFileInfo(path).fileName());
        QFile::copy(path, copy);
        const quint64 version = path.endsWith("QRVUserHistory600.realm") ? 2 : 1;
        auto db = store::Database::open({copy, key, false, version, false, QRVStoredClasses::allSchemas()});
        if (!db)
            return {};
        auto* handle = static_cast<sqlite3*>(db->nativeHandle());
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(handle, "ATTACH DATABASE ?1 AS plaintext KEY ''", -1, &attach, nullptr);
        const QByteArray outBytes = out.toUtf8();
        sqlite3_bind_text(attach, 1, outBytes.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(attach);
        sqlite3_finalize(attach);
        sqlite3_exec(handle, "SELECT sqlcipher_export('plaintext')", nullptr, nullptr, nullptr);
        sqlite3_exec(handle, QString("PRAGMA plaintext.user_version = %1").arg(version).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
        sqlite3_exec(handle, "DETACH DATABASE plaintext", nullptr, nullptr, nullptr);
        return out;
    }

    std::unique_ptr<store::Database> open(const QString& path, bool withKey) const {
        const bool history = path.endsWith("QRVUserHistory600.realm");
        return store::Database::open(
            {path, withKey ? key : QByteArray(), !history, history ? 2u : 1u, false, QRVStoredClasses::allSchemas()});
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// One timed run: whether it did what it should, and how long it took in microseconds.
using TimedRun = std::function<std::pair<bool, double>()>;

// Encrypted and plain runs alternate inside one loop, so that a busy machine slows both alike; the counters
// give each one's mean and their ratio.
void runAlternating(benchmark::State& state, const TimedRun& encrypted, const TimedRun& plain) {
    double encryptedTotal = 0, plainTotal = 0;
    for (auto _ : state) {
        const auto [encryptedOk, encryptedUs] = encrypted();
        const auto [plainOk, plainUs] = plain();
        if (!encryptedOk || !plainOk)
            state.SkipWithError("a run did not give the expected result");
        encryptedTotal += encryptedUs;
        plainTotal += plainUs;
    }
    state.counters["encrypted_us"] = encryptedTotal / double(state.iterations());
    state.counters["plain_us"] = plainTotal / double(state.iterations());
    state.counters["ratio"] = plainTotal > 0 ? encryptedTotal / plainTotal : 0;
}

void BM_OpenNineFiles(benchmark::State& state) {
    const auto& f = fixture();
    const auto openAll = [&f](const QStringList& files, bool encrypted) {
        const auto start = std::chrono::steady_clock::now();
        // All nine stay open together, as in the app.
        std::vector<std::unique_ptr<store::Database>> handles;
        for (const QString& path : files)
            if (auto db = f.open(path, encrypted))
                handles.push_back(std::move(db));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return std::pair{handles.size() == 9, std::chrono::duration<double, std::micro>(elapsed).count()};
    };
    runAlternating(state, [&] { return openAll(f.encrypted, true); }, [&] { return openAll(f.plain, false); });
}
BENCHMARK(BM_OpenNineFiles)->Unit(benchmark::kMillisecond);

// The B2 list is the whole file: 600 questions, pictures left in the file.
void BM_LoadLicenseQuestions(benchmark::State& state) {
    const auto& f = fixture();
    auto encryptedDb = f.open(f.encrypted[0], true);
    auto plainDb = f.open(f.plain[0], false);
    if (!encryptedDb || !plainDb) {
        state.SkipWithError("question file did not open");
        return;
    }
    const auto& questionClass = QRVQuestion::storedClass();
    const auto load = [&questionClass](const store::Database& db) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::shared_ptr<QRVQuestion>> list;
        for (const auto& object : db.objects({questionClass.className()}))
            list.push_back(std::make_shared<QRVQuestion>(questionClass.fromObject(object, &db)));
        benchmark::DoNotOptimize(list);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        return std::pair{list.size() == 600, std::chrono::duration<double, std::micro>(elapsed).count()};
    };
    runAlternating(state, [&] { return load(*encryptedDb); }, [&] { return load(*plainDb); });
}
BENCHMARK(BM_LoadLicenseQuestions)->Unit(benchmark::kMillisecond);

// Through the manager, as a screen calls it (encrypted files).
void BM_ManagerQuestionsB2(benchmark::State& state) {
    for (auto _ : state) {
        auto list = QRVDatabaseManager::shared().questions(QRVLicenseType::otoB2, std::nullopt);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ManagerQuestionsB2)->Unit(benchmark::kMicrosecond);

// One answer is one write transaction on the history file.
void BM_RecordAnswer(benchmark::State& state) {
    auto& manager = QRVDatabaseManager::shared();
    auto question = manager.question(120, QRVLicenseType::otoB2);
    if (!question) {
        state.SkipWithError("question 120 not found");
        return;
    }
    bool wrong = false;
    for (auto _ : state) {
        manager.recordAnswer(QRVLicenseType::otoB2, question.get(), wrong, QList<qint64>{wrong ? 1 : 2});
        wrong = !wrong;
    }
}
BENCHMARK(BM_RecordAnswer)->Unit(benchmark::kMicrosecond);

// A learner's history of 2,400 answers as the launch finds it: whole, and with a byte flipped in a page in the
// middle of the file. The launch opens the nine files; a damaged history is kept aside and a new one made of
// what still reads of it.
QByteArray historyOf2400(bool damaged) {
    static const QByteArray whole = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath("history");
        {
            auto db = store::Database::open({path, fixture().key, false, 2, false, QRVStoredClasses::allSchemas()});
            if (!db)
                return QByteArray();
            db->write([](store::WriteTransaction& t) {
                for (int i = 1; i <= 2400; ++i)
                    t.add("QuestionHistory", {QString("H%1").arg(i), qint64(6), qint64(i), qint64(1), qint64(1),
                                              qint64(0), false, store::IntList{1}});
                return true;
            });
        }
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    if (!damaged)
        return whole;
    QByteArray bytes = whole;
    const qsizetype at = bytes.size() / 4096 / 2 * 4096 + 1500;
    bytes[at] = char(bytes[at] ^ 0x21);
    return bytes;
}

void BM_LaunchWithAHistoryOf2400(benchmark::State& state) {
    const bool damaged = state.range(0) == 1;
    const QByteArray history = historyOf2400(damaged);
    auto& manager = QRVDatabaseManager::shared();
    const QString path = QRVDatabaseManager::userHistoryDatabasePath();
    for (auto _ : state) {
        state.PauseTiming();
        manager.resetForTesting();
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        manager.prepareDatabaseDirectories();
        QFile file(path);
        if (history.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(history) != history.size())
            state.SkipWithError("no history written");
        file.close();
        state.ResumeTiming();
        manager.setUpDatabases();
        if (!manager._realmLicensePracticeHistory600 || bool(manager.historyRecovery()) != damaged)
            state.SkipWithError("the history did not open as expected");
    }
}
BENCHMARK(BM_LaunchWithAHistoryOf2400)->Arg(0)->Arg(1)->ArgName("damaged")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QRVAppNames::install();
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("TARVELA_HOME", home.path().toUtf8());
    QRVConfigurationManager::setSessionCounting(1);
    QRVDatabaseManager::shared().prepareDatabaseDirectories();
    QRVDatabaseManager::shared().setUpDatabases();
    fixture();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
