#pragma once

#include "Platform/UI/ViewController.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform::ui {

// A named set of screens made by identifier. Screens are code, so a storyboard is a registry of factories;
// the identifier is by convention the screen's class name. An identifier that is not registered makes
// nothing.
class Storyboard {
public:
    using Factory = std::function<std::unique_ptr<ViewController>()>;

    static Storyboard named(const QString& name);
    static void registerScreen(const QString& storyboard, const QString& identifier, Factory factory);
    template <class Screen> static void registerScreen(const QString& storyboard) {
        registerScreen(storyboard, QString::fromLatin1(Screen::staticMetaObject.className()),
                       [] { return std::make_unique<Screen>(); });
    }

    QString name() const { return m_name; }
    bool contains(const QString& identifier) const;
    // Null (logged) when the storyboard has no screen of that identifier.
    std::unique_ptr<ViewController> instantiateViewController(const QString& identifier) const;

private:
    explicit Storyboard(QString name) : m_name(std::move(name)) {}
    QString m_name;
};

} // namespace platform::ui
