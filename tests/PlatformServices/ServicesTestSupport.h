#pragma once

#include "Platform/UI/Animation.h"
#include "Platform/UI/Window.h"
#include "support/TestHome.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A home of its own and the app's window, shown and key, for the services' prompts and overlays.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::Animation::setEnabled(false);
        window = std::make_unique<platform::ui::Window>();
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::Animation::setEnabled(true);
    }

    // Runs the event loop until the condition holds or the time is up; answers the condition.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < timeoutMs)
            QTest::qWait(5);
        return condition();
    }

    // The visible widget of that object name inside the window, if any.
    template <typename T = QAbstractButton> T* find(const QString& objectName) const {
        for (T* widget : window->findChildren<T*>(objectName))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    // A tap through the window at the widget's centre, as a person's would be.
    void tap(const QWidget* widget) {
        ASSERT_TRUE(widget);
        const QPoint centre = widget->mapTo(window.get(), widget->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
    }
    void tap(const QString& objectName) { tap(find(objectName)); }

    // Typing into a field: a tap, then the text committed as a keyboard's input method commits it (which
    // also carries Vietnamese letters).
    void type(QWidget* field, const QString& text) {
        ASSERT_TRUE(field);
        tap(field);
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(field, &event);
    }

    TestHome home;
    std::unique_ptr<platform::ui::Window> window;
};
