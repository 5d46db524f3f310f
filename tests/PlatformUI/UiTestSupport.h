#pragma once

#include "Platform/UI/ViewController.h"
#include "support/WindowTest.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include <memory>

// The window test as the interface's own tests use it: drags, buttons by text, the full-screen ad.
class UiTest : public WindowTest {
protected:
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
};

// The context menu a widget shows for the right button at that point of it (a scroll area's viewport gets
// the request, as from a person's click), or null.
inline QMenu* openContextMenu(QWidget* widget, QPoint at) {
    QWidget* target = widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        target = area->viewport();
        at = target->mapFrom(widget, at);
    }
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &request);
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(shown); menu && menu->isVisible())
            return menu;
    return nullptr;
}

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
