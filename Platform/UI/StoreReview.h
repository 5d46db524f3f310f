#pragma once

namespace platform::ui {

// The store's "rate this app" prompt. The store decides whether it shows and tells nobody; a desktop has no
// store, so requests are recorded (for tests) and show nothing.
class StoreReview {
public:
    static void requestReview();
    static int requestCount();
    static void clearRecorded();
};

} // namespace platform::ui
