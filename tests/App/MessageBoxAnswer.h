#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Answers the message box that the code under test shows and waits in. The answer runs once the box is up
// and the box is closed after it, whatever the answer did; when no box is up within a number of passes of
// the event loop, the test fails and every dialog on screen is closed. A box that is not found fails the
// test at once instead of waiting for ever.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(std::function<void(QMessageBox*)> answer, int passes = 100)
        : m_state(std::make_shared<State>()) {
        m_state->answer = std::move(answer);
        m_state->passesLeft = passes;
        look(m_state);
    }
    ~MessageBoxAnswer() { m_state->over = true; }
    MessageBoxAnswer(const MessageBoxAnswer&) = delete;
    MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

    bool answered() const { return m_state->answered; }

private:
    struct State {
        std::function<void(QMessageBox*)> answer;
        int passesLeft = 0;
        bool answered = false;
        bool over = false;
    };

    static QMessageBox* shownBox() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            return box;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                return box;
        return nullptr;
    }

    static void look(const std::shared_ptr<State>& state) {
        QTimer::singleShot(0, [state] {
            if (state->over)
                return;
            if (QMessageBox* box = shownBox()) {
                state->answered = true;
                state->answer(box);
                if (box->isVisible())
                    box->done(QMessageBox::Cancel);
                return;
            }
            if (--state->passesLeft > 0)
                return look(state);
            ADD_FAILURE() << "No message box came up";
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                    dialog->reject();
        });
    }

    std::shared_ptr<State> m_state;
};
