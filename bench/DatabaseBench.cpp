// Opening the nine database files, loading a licence's question list and recording one answer, each measured
// on the encrypted files and on unencrypted copies of the same files, side by side in one run.
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVStoredClasses.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/ObjectStore/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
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

void BM_OpenNineFiles(benchmark::State& state) {
    const bool encrypted = state.range(0) == 1;
    const auto& f = fixture();
    const QStringList& files = encrypted ? f.encrypted : f.plain;
    for (auto _ : state) {
        int opened = 0;
        for (const QString& path : files)
            opened += f.open(path, encrypted) ? 1 : 0;
        if (opened != 9)
            state.SkipWithError("a file did not open");
        benchmark::DoNotOptimize(opened);
    }
    state.SetLabel(encrypted ? "encrypted" : "plain");
}
BENCHMARK(BM_OpenNineFiles)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The B2 list is the whole file: 600 questions, pictures left in the file.
void BM_LoadLicenseQuestions(benchmark::State& state) {
    const bool encrypted = state.range(0) == 1;
    const auto& f = fixture();
    auto db = f.open(encrypted ? f.encrypted[0] : f.plain[0], encrypted);
    if (!db) {
        state.SkipWithError("question file did not open");
        return;
    }
    const auto& questionClass = QRVQuestion::storedClass();
    for (auto _ : state) {
        std::vector<std::shared_ptr<QRVQuestion>> list;
        for (const auto& object : db->objects({questionClass.className()}))
            list.push_back(std::make_shared<QRVQuestion>(questionClass.fromObject(object, db.get())));
        if (list.size() != 600)
            state.SkipWithError("expected 600 questions");
        benchmark::DoNotOptimize(list);
    }
    state.SetLabel(encrypted ? "encrypted" : "plain");
}
BENCHMARK(BM_LoadLicenseQuestions)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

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

} // namespace

int main(int argc, char** argv) {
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
