#pragma once

#include "Platform/Foundation/Clock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A clock that moves only when told to: the process's current clock from its construction to its
// destruction (it starts at the time of the clock it replaces). advance() moves the time on and makes the
// calls that fall due on the way before it returns, in the order of their times, a repeating wait as
// often as it falls due. Waits still pending at its destruction are never called.
class ManualClock final : public Clock {
public:
    ManualClock();
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    double now() const override { return double(m_now) / kNanoseconds; }
    std::unique_ptr<Wait> start(double seconds, bool repeats, std::function<void()> fire) override;
    void singleShot(double seconds, QObject* context, std::function<void()> fire) override;

    // A negative time counts as none.
    void advance(double seconds);

private:
    // Whole nanoseconds, so that ten waits of 0.01 s end exactly at 0.1 s.
    static constexpr double kNanoseconds = 1e9;
    struct Entry;
    class EntryWait;

    std::shared_ptr<Entry> add(double seconds, bool repeats, std::function<void()> fire);
    // The entry due first, by time and then by when it was added; null when none is due by then.
    std::shared_ptr<Entry> nextDue(std::int64_t until) const;
    static std::int64_t nanoseconds(double seconds);

    Clock* m_previous = nullptr;
    std::int64_t m_now = 0;
    std::uint64_t m_order = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace platform
