#pragma once

#include "Platform/Cloud/ServiceOverlay.h"

#include <QString>

#include <vector>

class QFrame;
class QPushButton;

namespace platform::cloud {

// A system prompt inside the app's window: a title, a message and a row of buttons on a card over the
// dimmed window. Each button carries an object name, so that tests find and press it as a person would.
class ServiceDialog : public ServiceOverlay {
    Q_OBJECT
public:
    struct Button {
        QString title;
        QString objectName;
        bool preferred = false; // drawn in bold, as the platform draws the suggested answer
    };

    ServiceDialog(QWidget* host, const QString& title, const QString& message,
                  const std::vector<Button>& buttons);
    ~ServiceDialog() override;

signals:
    // The index of the pressed button; -1 when the dialog went away unanswered (its window closed).
    void finished(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void answer(int index);
    void placeCard();

    QFrame* m_card = nullptr;
    std::vector<QPushButton*> m_buttons;
    bool m_answered = false;
};

} // namespace platform::cloud
