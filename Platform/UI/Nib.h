#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform::ui {

// Layouts made in code, by name: a nib is a factory of its first top-level object (a cell, a view or a
// screen). The name is by convention the class name. A name that is not registered makes nothing.
class Nib {
public:
    using Factory = std::function<std::unique_ptr<QObject>()>;

    static void registerNib(const QString& name, Factory factory);
    template <class T> static void registerNib() {
        registerNib(QString::fromLatin1(T::staticMetaObject.className()),
                    [] { return std::make_unique<T>(); });
    }
    static bool exists(const QString& name);
    // Null (logged) when no nib has the name.
    static std::unique_ptr<QObject> instantiate(const QString& name);
};

} // namespace platform::ui
