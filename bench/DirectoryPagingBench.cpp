// The directory's paging as the listing asks for it: pages of 8 of the enabled listings of one province
// holding 10,000 of them, best ranked first, each page read after the last listing of the page before (a
// cursor, never a skip over the earlier rows), from the call to the answer on the main loop. A later page
// should cost no more than 1.3 times the first; BM_LaterPagesOverFirst reports the worst ratio it saw.
#include "Data/QRVProvince.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVDataProviderManager.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Foundation/Log.h"
#include "support/AppServiceRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace cloud = platform::cloud;

namespace {

constexpr int kListingsInProvince = 10000;
constexpr int kListingsElsewhere = 2000;
constexpr int kPageSize = 8;
constexpr qint64 kProvince = 1;

void seed() {
    QRandomGenerator random(7);
    std::vector<std::pair<QString, cloud::Fields>> listings;
    for (int i = 0; i < kListingsInProvince + kListingsElsewhere; ++i) {
        const qint64 province = i < kListingsInProvince ? kProvince : 2 + random.bounded(8);
        const int draw = random.bounded(20);
        const qint64 status = draw < 18 ? 1 : (draw == 18 ? 2 : 11);
        const qint64 reviews = random.bounded(60);
        const double average = reviews ? 1 + random.bounded(4.0) : 0.0;
        listings.push_back(
            {QString("listing%1").arg(i, 5, 10, QChar('0')),
             {{"userID", QString("owner%1").arg(i)},
              {"user", cloud::Fields{{"userID", QString("owner%1").arg(i)}, {"displayName", "Chủ trường"}}},
              {"type", qint64(1 + i % 2)},
              {"name", QString("Trường dạy lái xe số %1").arg(i)},
              {"instruction", QString("Giới thiệu ngắn về trường số %1.").arg(i)},
              {"phone", "0900 000 000"},
              {"address", QString("%1 đường Lê Lợi").arg(i)},
              {"provinceID", province},
              {"provinceName", "Tỉnh"},
              {"districtID", province * 100 + random.bounded(10)},
              {"districtName", "Huyện"},
              {"wardID", province * 10000 + random.bounded(100)},
              {"reviewCount", reviews},
              {"reviewTotalScore", qint64(average * double(reviews))},
              {"reviewAvg", average},
              // The service's rank: few distinct values, so many listings tie and the update time decides.
              {"rankScore", std::min(double(reviews) / 50.0, 1.0) + std::round(average) / 5.0},
              {"isVerified", false},
              {"publishStatus", status},
              {"promoteStatus", qint64(1)},
              {"createAt", cloud::Timestamp::fromMicroseconds(1700000000000000LL + i * 1000000LL)},
              {"updateAt",
               cloud::Timestamp::fromMicroseconds(1700000000000000LL + random.bounded(5000) * 1000000LL)}}});
    }
    cloud::CloudServices::shared()->console().set("Businesses", listings);
}

// One page as the listing asks for it, answered on the main loop.
std::vector<std::shared_ptr<QRVBusiness>> page(const QRVProvince& province, const QRVBusiness* after) {
    std::vector<std::shared_ptr<QRVBusiness>> answer;
    bool arrived = false;
    QRVDataProviderManager::getBusinesses(&province, nullptr, nullptr, after, kPageSize,
                                          [&](bool, auto list) {
                                              arrived = true;
                                              if (list)
                                                  answer = std::move(*list);
                                          });
    while (!arrived)
        QCoreApplication::processEvents();
    return answer;
}

QRVProvince& province() {
    static QRVProvince p = [] {
        QRVProvince made;
        made.provinceID = kProvince;
        return made;
    }();
    return p;
}

// The cursor of every page: the last listing of the page before (none for the first), found by paging
// through the whole province once.
const std::vector<std::shared_ptr<QRVBusiness>>& cursors() {
    static const std::vector<std::shared_ptr<QRVBusiness>> all = [] {
        std::vector<std::shared_ptr<QRVBusiness>> list{nullptr};
        int listed = 0;
        while (true) {
            const auto next = page(province(), list.back().get());
            listed += int(next.size());
            if (next.size() < size_t(kPageSize))
                break;
            list.push_back(next.back());
        }
        if (listed < kListingsInProvince * 8 / 10)
            std::abort(); // the paging lost listings: the figures would mean nothing
        return list;
    }();
    return all;
}

void BM_Page(benchmark::State& state) {
    const auto& all = cursors();
    const size_t index = std::min(size_t(state.range(0)), all.size()) - 1;
    const QRVBusiness* after = all[index].get();
    for (auto _ : state) {
        auto listings = page(province(), after);
        benchmark::DoNotOptimize(listings.data());
    }
    state.counters["page"] = double(index + 1);
}
BENCHMARK(BM_Page)->Arg(1)->Arg(2)->Arg(10)->Arg(100)->Arg(600)->Arg(1200)->Arg(100000)->Unit(
    benchmark::kMicrosecond);

// The first page and pages spread over the whole province, measured in turns so that the machine's ups
// and downs fall on both alike; the counter is the slowest later page's median over the first's.
void BM_LaterPagesOverFirst(benchmark::State& state) {
    const auto& all = cursors();
    const std::vector<size_t> later = {1, all.size() / 4, all.size() / 2, all.size() * 3 / 4, all.size() - 1};
    std::vector<std::vector<qint64>> times(later.size() + 1);
    auto time = [](const QRVBusiness* after) {
        QElapsedTimer timer;
        timer.start();
        auto listings = page(province(), after);
        benchmark::DoNotOptimize(listings.data());
        return timer.nsecsElapsed();
    };
    for (auto _ : state) {
        times[0].push_back(time(nullptr));
        for (size_t i = 0; i < later.size(); ++i)
            times[i + 1].push_back(time(all[later[i]].get()));
    }
    auto median = [](std::vector<qint64> values) {
        std::sort(values.begin(), values.end());
        return double(values[values.size() / 2]);
    };
    const double first = median(times[0]);
    double worst = 0;
    for (size_t i = 1; i < times.size(); ++i)
        worst = std::max(worst, median(times[i]) / first);
    state.counters["first_us"] = first / 1000.0;
    state.counters["worst_later_over_first"] = worst;
    state.counters["pages"] = double(all.size());
}
BENCHMARK(BM_LaterPagesOverFirst)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("TARVELA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    // Every page read writes a log line; thousands of them would only slow the measure down.
    platform::setLogSink([](const QString&) {});
    // The app's rules, as the app starts the service: without them the service refuses every read.
    cloud::CloudServices::configure(withAppRules());
    seed();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cloud::CloudServices::resetShared();
    return 0;
}
