#pragma once

#include "Platform/Foundation/Log.h"
#include "Platform/UI/Nib.h"

#include <QString>

#include <memory>
#include <type_traits>

// Makes a T from the nib of that name: the nib's first object when it is a T, else (no nib, or a nib that
// starts with another type) a plain T made by its own constructor, which builds the same code-made layout.
// Null only for a T that has no default constructor and no fitting nib.
template <class T> std::unique_ptr<T> qk_loadFromNib(const QString& nibName) {
    if (platform::ui::Nib::exists(nibName)) {
        std::unique_ptr<QObject> object = platform::ui::Nib::instantiate(nibName);
        if (auto* typed = qobject_cast<T*>(object.get())) {
            object.release();
            return std::unique_ptr<T>(typed);
        }
        platform::log(QStringLiteral("Nib %1 does not start with a %2")
                          .arg(nibName, QString::fromLatin1(T::staticMetaObject.className())));
    }
    if constexpr (std::is_default_constructible_v<T>)
        return std::make_unique<T>();
    else
        return nullptr;
}
