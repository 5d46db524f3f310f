#pragma once

#include "support/WindowTest.h"

#include <QAbstractButton>
#include <QInputMethodEvent>
#include <QLineEdit>

// The window test for the services' prompts and overlays: widgets by object name, and typing.
class ServicesTest : public WindowTest {
protected:
    // The visible widget of that object name inside the window, if any.
    template <typename T = QAbstractButton> T* find(const QString& objectName) const {
        for (T* widget : window->findChildren<T*>(objectName))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    using WindowTest::tap;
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
};
