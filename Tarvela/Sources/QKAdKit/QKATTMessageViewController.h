#pragma once

#include "Platform/UI/ViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// The card that explains, before the platform's tracking prompt, why the app asks to track; on a later
// launch, when tracking was denied, it can instead remind the person and lead to the app's system settings.
// The host embeds its view, prepares it (hidden), and calls show() once it has appeared; every way through
// the card ends in one call of completionCallback. The card shows at most once per process.
class QKATTMessageViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    enum class State { firstTime, reminder, none };

    // The card from its nib (named after the class).
    static std::unique_ptr<QKATTMessageViewController> instance();
    // Forgets that a card was shown in this process (tests).
    static void resetShownOnce();

    QKATTMessageViewController();

    State state = State::firstTime;
    std::function<void()> completionCallback;

    // Outlets.
    QPointer<QWidget> viewCardContainer;
    QPointer<platform::ui::Label> lblMessage;
    QPointer<platform::ui::Button> btnContinue;
    QPointer<platform::ui::Button> btnLater;

    // firstTime while the tracking prompt has not been answered; reminder when tracking was denied and a
    // reminder is allowed (and ads are on); none otherwise. Hides the card's view.
    void prepare(bool isReminderAllowed, bool isAdsEnabled = true);
    // Reveals the card for its state, or completes at once when there is nothing to ask or a card was
    // already shown in this process.
    void show();

    void btnContinueTouchUpInside(QObject* sender);
    void btnLaterTouchUpInside(QObject* sender);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void complete();
};
