#pragma once

#include "Platform/UI/Storyboard.h"

class QObject;

// A case of the program's storyboard list: it names the storyboard its screens are made from.
class QKStoryboardEnumable {
public:
    virtual ~QKStoryboardEnumable() = default;

    virtual platform::ui::Storyboard storyboard() const = 0;
    // An object that goes with the storyboard; the kit never asks for it, and none is the usual answer.
    virtual QObject* storyboardObject() const { return nullptr; }
};
