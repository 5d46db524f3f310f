#pragma once

#include <QString>

namespace platform::ui {
class ViewController;
}

// The alert that asks a person who is not signed in to sign in first: the reason as its title and one "OK",
// which opens sign-in from the screen (when the screen is still there).
class QRVSignInPrompt {
public:
    static void present(platform::ui::ViewController* screen, const QString& title);
};
