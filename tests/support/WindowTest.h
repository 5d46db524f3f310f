#pragma once

#include "Platform/UI/Animation.h"
#include "Platform/Foundation/ManualClock.h"
#include "Platform/UI/Window.h"
#include "support/TestHome.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A home of its own and a shown key window with animations off, so every change lands at once. The
// interface's timers run on the test's clock: what waits a time happens when the test moves the clock on.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Animation::setEnabled(false);
        window = std::make_unique<platform::ui::Window>();
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        flushDeletes();
        platform::ui::Animation::setEnabled(true);
    }

    // Runs the event loop until the condition holds or the time is up; answers the condition.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QPoint centerOf(const QWidget* w) const { return w->mapTo(window.get(), w->rect().center()); }

    // Pointer input goes through the window, as a person's would.
    void tap(QPoint pos) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, pos); }
    void tap(const QWidget* w) {
        ASSERT_TRUE(w);
        tap(centerOf(w));
    }

    TestHome home;
    platform::ManualClock clock;
    std::unique_ptr<platform::ui::Window> window;
};
