#pragma once

#include "QKKit/QKProtocol.h"

// A screen that decides whether the navigation back swipe may close it.
class QKPopBackGestureHandleable : public virtual QKProtocol {
public:
    virtual bool shouldReceivePopBackGesture() = 0;
};
