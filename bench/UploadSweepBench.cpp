// The file store's sweep of uploads no document names, on a store of 20,000 documents: one where 1,000 of
// them name 1,000 uploaded pictures (all past their grant) against one with no upload. The sweep looks only
// at the uploads no document names, so the named pictures should cost nothing: at most about 1.1 times the
// store without uploads, and under 10 ms.
//
// Before the benchmarks, the program prints what the first start of this version pays on such a store kept by
// an earlier version, which has no record of the named files: the record is made once, as the store opens.
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "support/AppServiceRules.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

namespace cloud = platform::cloud;
using cloud::Fields;

namespace {

constexpr int kDocuments = 20000;
constexpr int kNamed = 1000;

QString root;

cloud::ServiceConfiguration in(const QString& name) {
    cloud::ServiceConfiguration configuration;
    configuration.folder = QDir(root).filePath(name);
    return withAppRules(configuration);
}

QString picture(int i) {
    return QStringLiteral("UserFeedbacks/%1-0D3A-4C5B-9E7F-1A2B3C4D5E6F.jpg").arg(i, 8, 10, QLatin1Char('0'));
}

// Comments, and feedback that names a picture uploaded a day ago; seeded through a service that ends before
// the measured one starts, as a later launch finds it.
void seed(const QString& name, int named) {
    {
        cloud::CloudServices seeding(in(name));
        std::vector<std::pair<QString, Fields>> comments;
        for (int i = 0; i < kDocuments - named; ++i) {
            comments.push_back({QString("comment%1").arg(i, 6, 10, QChar('0')),
                                {{"questionID", qint64(i % 600)},
                                 {"content", QString("Bình luận %1 về câu hỏi này.").arg(i)}}});
            if (comments.size() == 5000) {
                seeding.console().set("QuestionComments", comments);
                comments.clear();
            }
        }
        seeding.console().set("QuestionComments", comments);
        std::vector<std::pair<QString, Fields>> feedback;
        for (int i = 0; i < named; ++i)
            feedback.push_back({QString("feedback%1").arg(i, 6, 10, QChar('0')),
                                {{"content", QString("Ảnh lỗi")}, {"imagePath", picture(i)}}});
        seeding.console().set("UserFeedbacks", feedback);
    }
    cloud::ServiceDatabase db(QDir(in(name).folder).filePath("cloud.sqlite"));
    const QDir files(QDir(in(name).folder).filePath("Files"));
    files.mkpath("UserFeedbacks");
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int i = 0; i < named; ++i) {
        QFile file(files.filePath(picture(i)));
        file.open(QIODevice::WriteOnly);
        file.write("picture");
        file.setFileTime(dayAgo, QFileDevice::FileModificationTime);
        auto record = db.statement("INSERT INTO file_uploads(path, uploader) VALUES(?1, 'uid')");
        record->bind(1, picture(i)).run();
    }
}

void BM_Sweep(benchmark::State& state, const char* store) {
    static std::map<QString, std::unique_ptr<cloud::CloudServices>> services;
    auto& service = services[store];
    if (!service)
        service = std::make_unique<cloud::CloudServices>(in(store));
    int removed = 0;
    for (auto _ : state)
        removed += service->files().removeUnnamedFiles();
    if (removed != 0)
        state.SkipWithError("a named picture was removed");
}
BENCHMARK_CAPTURE(BM_Sweep, NoUploads, "none")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Sweep, ThousandNamed, "named")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    root = home.path();
    qputenv("TARVELA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);

    seed("earlier", kNamed);
    {
        cloud::ServiceDatabase db(QDir(in("earlier").folder).filePath("cloud.sqlite"));
        for (const char* sql :
             {"DROP TABLE file_claims", "DROP TABLE unclaimed_uploads", "DROP TABLE claims_through"})
            db.statement(sql)->run();
    }
    {
        QElapsedTimer timer;
        timer.start();
        cloud::CloudServices opened(in("earlier"));
        const qint64 elapsed = timer.elapsed();
        std::printf("opening a store of an earlier version (%d documents, %d named pictures): %lld ms\n",
                    kDocuments, kNamed, qint64(elapsed));
    }

    seed("none", 0);
    seed("named", kNamed);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
