/*
 * Keeps each pending wait as a shared entry with its due time in whole nanoseconds and an order
 * number; Wait handles point at it weakly. advance() takes the earliest live entry due by the
 * target, moves the time to it, reschedules or deactivates it, calls it, drops dead entries, and
 * repeats before setting the time to the target.
 */
#include "Platform/Foundation/ManualClock.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace platform {

struct ManualClock::Entry {
    std::int64_t due = 0;
    std::int64_t interval = 0;
    bool repeats = false;
    bool active = true;
    std::uint64_t order = 0;
    // A single call that holds its context weakly.
    bool guarded = false;
    QPointer<QObject> context;
    std::function<void()> fire;

    // A single call whose context object is destroyed counts as dead, so nextDue never picks it
    // and advance erases it.
    bool alive() const { return active && (!guarded || context); }
};

class ManualClock::EntryWait final : public Clock::Wait {
public:
    explicit EntryWait(std::weak_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    ~EntryWait() override { cancel(); }
    void cancel() override {
        if (const std::shared_ptr<Entry> entry = m_entry.lock())
            entry->active = false;
    }
    bool isActive() const override {
        const std::shared_ptr<Entry> entry = m_entry.lock();
        return entry && entry->active;
    }

private:
    // The clock holds the entry; a wait that outlives the clock is simply inactive.
    std::weak_ptr<Entry> m_entry;
};

// The replaced clock is read before this one installs itself, so the time goes on from where it
// stood.
ManualClock::ManualClock() : m_now(nanoseconds(Clock::current().now())) {
    m_previous = install(this);
}

ManualClock::~ManualClock() {
    install(m_previous);
    for (const std::shared_ptr<Entry>& entry : m_entries)
        entry->active = false;
}

std::int64_t ManualClock::nanoseconds(double seconds) {
    // Negative seconds count as zero; 0.01 s rounds to 10,000,000 ns.
    return std::llround(std::max(0.0, seconds) * kNanoseconds);
}

std::shared_ptr<ManualClock::Entry> ManualClock::add(double seconds, bool repeats,
                                                     std::function<void()> fire) {
    auto entry = std::make_shared<Entry>();
    entry->interval = nanoseconds(seconds);
    entry->due = m_now + entry->interval;
    entry->repeats = repeats;
    // Breaks ties between entries due at the same time: the one added first fires first.
    entry->order = m_order++;
    entry->fire = std::move(fire);
    m_entries.push_back(entry);
    return entry;
}

std::unique_ptr<Clock::Wait> ManualClock::start(double seconds, bool repeats, std::function<void()> fire) {
    return std::make_unique<EntryWait>(add(seconds, repeats, std::move(fire)));
}

void ManualClock::singleShot(double seconds, QObject* context, std::function<void()> fire) {
    const std::shared_ptr<Entry> entry = add(seconds, false, std::move(fire));
    entry->guarded = true;
    entry->context = context;
}

std::shared_ptr<ManualClock::Entry> ManualClock::nextDue(std::int64_t until) const {
    std::shared_ptr<Entry> next;
    for (const std::shared_ptr<Entry>& entry : m_entries)
        if (entry->alive() && entry->due <= until &&
            (!next || entry->due < next->due || (entry->due == next->due && entry->order < next->order)))
            next = entry;
    return next;
}

void ManualClock::advance(double seconds) {
    const std::int64_t until = m_now + nanoseconds(seconds);
    while (const std::shared_ptr<Entry> entry = nextDue(until)) {
        m_now = std::max(m_now, entry->due);
        if (entry->repeats) {
            // A repeating wait without an interval is called once for each move of the time.
            entry->due = entry->interval > 0 ? entry->due + entry->interval : until + 1;
            // A fresh order number puts a rescheduled repeat behind entries already waiting for
            // the same time.
            entry->order = m_order++;
        } else {
            entry->active = false;
        }
        // The call may cancel or add waits, or end the wait's owner; the entry lives on through it.
        if (entry->fire)
            entry->fire();
        // Erased after each call, since the call may have cancelled entries; a repeating entry
        // stays because it is still active.
        std::erase_if(m_entries, [](const std::shared_ptr<Entry>& e) { return !e->alive(); });
    }
    // With nothing more due the time still reaches the target: advance(1) with one wait due at 0.3
    // s ends at 1 s.
    m_now = std::max(m_now, until);
}

} // namespace platform
