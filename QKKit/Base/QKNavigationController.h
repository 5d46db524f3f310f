#pragma once

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"

#include <memory>

// The kit's navigation controller: the delegate of its own back swipe, which begins only when the top screen
// agrees (QKPopBackGestureHandleable::shouldReceivePopBackGesture) and there is a screen to go back to.
class QKNavigationController : public platform::ui::NavigationController,
                               public platform::ui::GestureRecognizer::Delegate {
    Q_OBJECT
public:
    explicit QKNavigationController(std::unique_ptr<platform::ui::ViewController> root = nullptr,
                                    QObject* parent = nullptr);

    bool gestureRecognizerShouldBegin(platform::ui::GestureRecognizer* recognizer) override;

protected:
    void viewDidLoad() override;
};
