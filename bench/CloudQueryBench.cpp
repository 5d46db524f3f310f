// The directory's page read against the document database stand-in: a page of 8 out of 10,000 listings
// with two equality filters and two orderings, as the engine answers it and as the app receives it
// (through the main loop), and the cost of the first read after another process wrote.
#include "Data/QRVAppNames.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "support/AppServiceRules.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace cloud = platform::cloud;
using cloud::Fields;
using cloud::Query;

namespace {

constexpr int kListings = 10000;

cloud::CloudServices& services() {
    static cloud::CloudServices instance(withAppRules());
    return instance;
}

void seed() {
    QRandomGenerator random(42);
    std::vector<std::pair<QString, Fields>> listings;
    for (int i = 0; i < kListings; ++i) {
        const qint64 province = 1 + random.bounded(5);
        const int draw = random.bounded(10);
        const qint64 status = draw < 8 ? 1 : (draw == 8 ? 2 : 11);
        listings.push_back(
            {QString("listing%1").arg(i, 5, 10, QChar('0')),
             {{"userID", QString("user%1").arg(i % 700)},
              {"type", qint64(1 + random.bounded(2))},
              {"name", QString("Trường dạy lái xe số %1").arg(i)},
              {"nameU", QString("truong day lai xe so %1").arg(i)},
              {"instruction", QString("Giới thiệu ngắn về trường số %1.").arg(i)},
              {"phone", "0900000000"},
              {"address", QString("%1 Đường Lê Lợi").arg(i)},
              {"provinceID", province},
              {"districtID", province * 100 + random.bounded(10)},
              {"wardID", province * 10000 + random.bounded(100)},
              {"reviewCount", qint64(random.bounded(60))},
              {"reviewTotalScore", qint64(random.bounded(300))},
              {"reviewAvg", random.bounded(5.0)},
              // Few distinct scores, so that many listings tie on the first ordering.
              {"rankScore", double(random.bounded(20)) / 10.0},
              {"isVerified", false},
              {"publishStatus", status},
              {"promoteStatus", 1},
              {"user", Fields{{"userID", QString("user%1").arg(i % 700)}, {"displayName", "Người dùng"}}},
              {"createAt", cloud::Timestamp::fromMicroseconds(1700000000000000LL + i * 1000000LL)},
              {"updateAt",
               cloud::Timestamp::fromMicroseconds(1700000000000000LL + random.bounded(1000) * 1000000LL)}}});
    }
    services().console().set("Businesses", listings);
}

Query pageQuery() {
    return Query("Businesses")
        .whereEqualTo("provinceID", 3)
        .whereEqualTo("publishStatus", 1)
        .orderBy("rankScore", Query::Direction::Descending)
        .orderBy("updateAt", Query::Direction::Descending)
        .limit(8);
}

// The engine alone: the keys' freshness check, the SQL over the keys, the 8 bodies decoded.
void BM_PageOf8_Engine(benchmark::State& state) {
    const Query query = pageQuery();
    std::vector<cloud::DocumentSnapshot> page;
    for (auto _ : state) {
        services().console().query(query, page);
        benchmark::DoNotOptimize(page.data());
    }
    if (page.size() != 8)
        state.SkipWithError("the page is not full");
}
BENCHMARK(BM_PageOf8_Engine)->Unit(benchmark::kMicrosecond);

// A later page, starting after the last listing of the page before.
void BM_PageOf8_AfterCursor(benchmark::State& state) {
    std::vector<cloud::DocumentSnapshot> page;
    services().console().query(pageQuery().limit(200), page);
    const Query query = pageQuery().startAfter(page.back());
    for (auto _ : state) {
        services().console().query(query, page);
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_PageOf8_AfterCursor)->Unit(benchmark::kMicrosecond);

// What the app sees: the call, the rules, the answer delivered on the main loop.
void BM_PageOf8_ThroughTheService(benchmark::State& state) {
    const Query query = pageQuery();
    for (auto _ : state) {
        bool arrived = false;
        services().documents().getDocuments(query, cloud::Source::Server, [&](auto, auto documents) {
            arrived = true;
            benchmark::DoNotOptimize(documents.data());
        });
        while (!arrived)
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PageOf8_ThroughTheService)->Unit(benchmark::kMicrosecond);

// Another process changed one listing: the next read checks that the keys hold its change.
void BM_PageOf8_AfterAnotherProcessWrote(benchmark::State& state) {
    static cloud::CloudServices other(withAppRules());
    const Query query = pageQuery();
    std::vector<cloud::DocumentSnapshot> page;
    qint64 n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other.console().update("Businesses", "listing00001", {{"reviewCount", ++n}});
        state.ResumeTiming();
        services().console().query(query, page);
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_PageOf8_AfterAnotherProcessWrote)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QRVAppNames::install();
    QTemporaryDir home;
    qputenv("TARVELA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    seed();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
