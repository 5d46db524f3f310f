// Paging a question's comment thread of 2,000 comments, 8 at a time, as the comment screen does: the first
// page, and pages deep into the thread read after their cursor comment. A later page must cost no more than
// about the first (at most 1.3 times): the read starts after the cursor's place in the order and never walks
// over the comments before it. Measured through the app's operation (rules, the answer on the main loop, the
// records made) and in the engine alone. The thread shares its collection with 8,000 comments on other
// questions, and a tenth of it is pinned.
#include "Data/QRVQuestion.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVDataProviderManager.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "support/AppServiceRules.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace cloud = platform::cloud;
using cloud::Fields;
using Comments = std::vector<std::shared_ptr<QRVComment>>;

namespace {

constexpr int kThread = 2000;
constexpr int kOtherComments = 8000;
constexpr int kPageSize = 8;
constexpr qint64 kQuestionID = 7;

void seed() {
    QRandomGenerator random(17);
    std::vector<std::pair<QString, Fields>> comments;
    for (int i = 0; i < kThread + kOtherComments; ++i) {
        const qint64 question = i < kThread ? kQuestionID : 100 + random.bounded(500);
        comments.push_back(
            {QString("comment%1").arg(i, 5, 10, QChar('0')),
             {{"questionID", question},
              {"pinIndex", qint64(random.bounded(10) == 0 ? 1 + random.bounded(3) : 0)},
              {"content", QString("Bình luận số %1 về câu hỏi này, đủ dài như một câu thật.").arg(i)},
              {"user", Fields{{"userID", QString("user%1").arg(i % 300)}, {"displayName", "Người học"}}},
              // Few distinct times, so that many comments tie and the identifier decides.
              {"createAt",
               cloud::Timestamp::fromMicroseconds(1700000000000000LL + random.bounded(400) * 1000000LL)}}});
    }
    cloud::CloudServices::shared()->console().set("QuestionComments", comments);
}

std::shared_ptr<QRVQuestion> question() {
    static const auto q = [] {
        auto made = std::make_shared<QRVQuestion>();
        made->questionID = kQuestionID;
        return made;
    }();
    return q;
}

// One page through the app's operation, waited for on the main loop.
Comments readPage(const QRVComment* after) {
    Comments page;
    bool arrived = false;
    QRVDataProviderManager::getQuestionComments(question().get(), after, kPageSize, [&](bool, auto comments) {
        arrived = true;
        if (comments)
            page = std::move(*comments);
    });
    while (!arrived)
        QCoreApplication::processEvents();
    return page;
}

// The last comment of every page, found once by paging through the whole thread.
const Comments& cursors() {
    static const Comments all = [] {
        Comments found;
        std::shared_ptr<QRVComment> last;
        for (;;) {
            Comments page = readPage(last.get());
            if (page.empty())
                break;
            last = page.back();
            found.push_back(last);
        }
        return found;
    }();
    return all;
}

cloud::Query threadQuery() {
    using Direction = cloud::Query::Direction;
    return cloud::Query("QuestionComments")
        .whereEqualTo("questionID", kQuestionID)
        .orderBy("pinIndex", Direction::Descending)
        .orderBy("createAt", Direction::Descending)
        .limit(kPageSize);
}

void BM_ThreadPage_First(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(readPage(nullptr).data());
}
BENCHMARK(BM_ThreadPage_First)->Unit(benchmark::kMicrosecond);

// Pages read after a cursor: the second, one a tenth in, the middle and the last.
void BM_ThreadPage_AfterCursor(benchmark::State& state) {
    const int pageIndex = int(state.range(0));
    const QRVComment* after = cursors().at(size_t(pageIndex - 1)).get();
    size_t read = 0;
    for (auto _ : state) {
        Comments page = readPage(after);
        read = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    if (read != kPageSize)
        state.SkipWithError("the page is not full");
}
BENCHMARK(BM_ThreadPage_AfterCursor)->Arg(1)->Arg(25)->Arg(125)->Arg(249)->Unit(benchmark::kMicrosecond);

// The whole thread, page after page, as a person scrolling to its end: 250 reads.
void BM_ThreadPage_WholeThread(benchmark::State& state) {
    for (auto _ : state) {
        std::shared_ptr<QRVComment> last;
        int pages = 0;
        for (;;) {
            Comments page = readPage(last.get());
            if (page.empty())
                break;
            last = page.back();
            ++pages;
        }
        benchmark::DoNotOptimize(pages);
    }
}
BENCHMARK(BM_ThreadPage_WholeThread)->Unit(benchmark::kMillisecond);

void BM_ThreadPageEngine_First(benchmark::State& state) {
    const cloud::Query query = threadQuery();
    std::vector<cloud::DocumentSnapshot> page;
    for (auto _ : state) {
        cloud::CloudServices::shared()->console().query(query, page);
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_ThreadPageEngine_First)->Unit(benchmark::kMicrosecond);

void BM_ThreadPageEngine_AfterCursor(benchmark::State& state) {
    const cloud::Query query =
        threadQuery().startAfter(*cursors().at(size_t(state.range(0) - 1))->documentSnapshot);
    std::vector<cloud::DocumentSnapshot> page;
    for (auto _ : state) {
        cloud::CloudServices::shared()->console().query(query, page);
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_ThreadPageEngine_AfterCursor)
    ->Arg(1)
    ->Arg(25)
    ->Arg(125)
    ->Arg(249)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("TARVELA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    // The app's rules, as the app starts the service: without them the service refuses every read.
    cloud::CloudServices::configure(withAppRules());
    seed();
    if (cursors().size() != size_t(kThread / kPageSize)) {
        qWarning("the thread does not page into %d full pages", kThread / kPageSize);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cloud::CloudServices::resetShared();
    return 0;
}
