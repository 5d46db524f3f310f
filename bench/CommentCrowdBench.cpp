// A page of one question's comments while the store holds many comments on other questions: the same page
// read from a store that holds only the question's 40 comments and from one that also holds 100,000 comments
// of one account on other questions. The crowded page should cost at most about 1.5 times the quiet one:
// a read costs what it returns, not what the collection holds. Each read goes through the service as the app
// calls it (rules, the answer on the main loop).
//
// Before the benchmarks, the program prints what a freshly started service pays for its first page (time,
// and the growth of the process) when the store holds 20,000 comments of the largest size on other questions.
//
// Then a comment written into a store of 20,000 comments, before and after a guest sent ten queries naming
// 5,000 new fields each: the service refuses them (no declared index serves them) and keys nothing, so a
// write after them should cost at most about 1.05 times one before.
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "support/AppServiceRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

namespace cloud = platform::cloud;
using cloud::Fields;
using cloud::Query;
using Direction = Query::Direction;

namespace {

constexpr int kThread = 40;
constexpr int kCrowd = 100000;
constexpr int kLargestCrowd = 20000;
constexpr int kPageSize = 8;
constexpr qint64 kQuestionID = 7;
constexpr qint64 kEmptyQuestionID = 9;

QString root;

Fields comment(int i, qint64 question, const QString& content) {
    return {{"questionID", question},
            {"pinIndex", qint64(i % 10 == 0 ? 1 : 0)},
            {"content", content},
            {"user", Fields{{"userID", question == kQuestionID ? QString("user%1").arg(i % 30) : "crowd"},
                            {"displayName", "Người học"}}},
            {"createAt", cloud::Timestamp::fromMicroseconds(1700000000000000LL + i * 1000000LL)}};
}

cloud::ServiceConfiguration in(const QString& name) {
    cloud::ServiceConfiguration configuration;
    configuration.folder = QDir(root).filePath(name);
    return withAppRules(configuration);
}

Query page(qint64 question) {
    return Query("QuestionComments")
        .whereEqualTo("questionID", question)
        .orderBy("pinIndex", Direction::Descending)
        .orderBy("createAt", Direction::Descending)
        .limit(kPageSize);
}

// Seeds a store through a service that ends before the measured one starts, as a later launch finds it.
void seed(const QString& name, int crowd, int contentCharacters) {
    cloud::CloudServices seeding(in(name));
    std::vector<std::pair<QString, Fields>> comments;
    for (int i = 0; i < kThread; ++i)
        comments.push_back({QString("thread%1").arg(i, 3, 10, QChar('0')),
                            comment(i, kQuestionID, "Bình luận về câu hỏi này.")});
    const QString content = QString(contentCharacters, QChar(u'ư'));
    for (int i = 0; i < crowd; ++i) {
        comments.push_back(
            {QString("crowd%1").arg(i, 6, 10, QChar('0')), comment(i, 100 + i % 500, content)});
        if (comments.size() == 5000) {
            seeding.console().set("QuestionComments", comments);
            comments.clear();
        }
    }
    seeding.console().set("QuestionComments", comments);
}

size_t readPage(cloud::DocumentStore& store, const Query& query) {
    size_t count = 0;
    bool arrived = false;
    store.getDocuments(query, cloud::Source::Default, [&](auto error, auto documents) {
        arrived = true;
        count = error ? 0 : documents.size();
    });
    while (!arrived)
        QCoreApplication::processEvents();
    return count;
}

long residentKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

void BM_QuestionPage(benchmark::State& state, const char* store) {
    static std::map<QString, std::unique_ptr<cloud::CloudServices>> services;
    auto& service = services[store];
    if (!service) {
        service = std::make_unique<cloud::CloudServices>(in(store));
        readPage(service->documents(), page(kQuestionID)); // the first read of a launch is not measured
    }
    size_t read = 0;
    for (auto _ : state)
        read = readPage(service->documents(), page(kQuestionID));
    if (read != kPageSize)
        state.SkipWithError("the page is not full");
}
BENCHMARK_CAPTURE(BM_QuestionPage, Quiet, "quiet")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QuestionPage, Crowded100k, "crowded")->Unit(benchmark::kMicrosecond);

cloud::CloudServices& writtenStore() {
    static cloud::CloudServices service(in("written"));
    return service;
}

// Ten guest queries of a question's comments, each ordered by 5,000 fields no index declares; prints how
// they were answered and what they did to the file.
void sendGuestQueries() {
    const QString file = QDir(writtenStore().folder()).filePath("cloud.sqlite");
    auto size = [&] { return QFileInfo(file).size() + QFileInfo(file + "-wal").size(); };
    const qint64 before = size();
    std::vector<Query> queries;
    for (int q = 0; q < 10; ++q) {
        Query hostile = Query("QuestionComments").whereEqualTo("questionID", kQuestionID);
        for (int f = 0; f < 5000; ++f)
            hostile = hostile.orderBy(QString("guest%1_%2").arg(q).arg(f));
        queries.push_back(std::move(hostile));
    }
    int refused = 0;
    QElapsedTimer timer;
    timer.start();
    for (const Query& hostile : queries) {
        bool arrived = false;
        writtenStore().documents().getDocuments(hostile, cloud::Source::Server, [&](auto error, auto) {
            arrived = true;
            refused += error && error->code() == cloud::CloudError::Code::FailedPrecondition;
        });
        while (!arrived)
            QCoreApplication::processEvents();
    }
    std::printf("ten guest queries naming 5,000 new fields each: %d refused as needing an index, %lld ms in "
                "all, the file grew by %lld bytes\n",
                refused, qint64(timer.elapsed()), size() - before);
}

// One comment written as the service writes it (its keys in the same transaction).
void BM_CommentWrite(benchmark::State& state, bool afterGuestQueries) {
    static bool sent = false;
    if (afterGuestQueries && !sent) {
        sent = true;
        sendGuestQueries();
    }
    static int written = 0;
    for (auto _ : state) {
        ++written;
        if (writtenStore().console().add("QuestionComments", QString("new%1").arg(written, 7, 10, QChar('0')),
                                         comment(written, kQuestionID, "Bình luận mới về câu hỏi này.")))
            state.SkipWithError("the write failed");
    }
}
BENCHMARK_CAPTURE(BM_CommentWrite, BeforeGuestQueries, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CommentWrite, AfterTenGuestQueries, true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    root = home.path();
    qputenv("TARVELA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);

    seed("largest", kLargestCrowd, 4000);
    malloc_trim(0);
    {
        const long before = residentKilobytes();
        cloud::CloudServices started(in("largest"));
        QElapsedTimer timer;
        timer.start();
        const size_t read = readPage(started.documents(), page(kEmptyQuestionID));
        const qint64 elapsed = timer.elapsed();
        std::printf("first page of a question without comments beside %d comments of 4,000 characters: "
                    "%zu read, %lld ms, process grew by %ld MB\n",
                    kLargestCrowd, read, qint64(elapsed), (residentKilobytes() - before) / 1024);
    }

    seed("quiet", 0, 0);
    seed("crowded", kCrowd, 300);
    seed("written", kLargestCrowd, 300);
    malloc_trim(0);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
