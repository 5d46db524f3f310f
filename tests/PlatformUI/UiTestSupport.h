#pragma once

#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A shown key window with animations off, so every change lands at once.
class UiTest : public ::testing::Test {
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
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < timeoutMs)
            QTest::qWait(10);
        return condition();
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QPoint centerOf(const QWidget* w) const { return w->mapTo(window.get(), w->rect().center()); }

    // Pointer input goes through the window, as a person's would.
    void tap(QPoint pos) { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, pos); }
    void tap(const QWidget* w) { tap(centerOf(w)); }
    // A drag that rests before it lets go; a fling lets go while moving.
    void drag(QPoint from, QPoint to, int steps = 8, bool fling = false) {
        QWindow* h = window->windowHandle();
        QTest::mousePress(h, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(h, from + (to - from) * i / steps, 16);
        QTest::mouseRelease(h, Qt::LeftButton, {}, to, fling ? 16 : 300);
    }

    // The visible button (of any kind) whose text or accessible name is the text.
    QAbstractButton* button(const QString& text) const {
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isVisible() && (b->text() == text || b->accessibleName() == text))
                return b;
        return nullptr;
    }

    // The full-screen ad on screen, if any.
    QWidget* fullScreenAd() const {
        for (QWidget* ad : window->findChildren<QWidget*>("fullScreenAd"))
            if (ad->isVisible())
                return ad;
        return nullptr;
    }
    // Closes the full-screen ad on screen as a person would.
    void closeFullScreenAd() {
        QWidget* ad = fullScreenAd();
        ASSERT_TRUE(ad);
        auto* close = ad->findChild<QAbstractButton*>("adCloseButton");
        ASSERT_TRUE(close);
        tap(close);
    }

    TestHome home;
    std::unique_ptr<platform::ui::Window> window;
};

// A screen that writes its life-cycle calls to a shared journal.
class JournalScreen : public platform::ui::ViewController {
public:
    JournalScreen(QString name, std::shared_ptr<QStringList> journal)
        : m_name(std::move(name)), m_journal(std::move(journal)) {
        setTitle(m_name);
    }
    ~JournalScreen() override { note("gone"); }

protected:
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* what) { m_journal->append(m_name + ":" + what); }
    QString m_name;
    std::shared_ptr<QStringList> m_journal;
};
