/*
 * Looks up the key window's top-most screen, answering null when there is no key window.
 */
#include "QKKit/Extensions/QKApplicationExtensions.h"

#include "Platform/UI/Window.h"

platform::ui::ViewController* QKApplicationExtensions::topMostViewController() {
    platform::ui::Window* window = platform::ui::Window::keyWindow();
    return window ? window->topMostViewController() : nullptr;
}
