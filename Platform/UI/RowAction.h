#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/IndexPath.h"

#include <QString>

#include <functional>

namespace platform::ui {

// A button revealed by swiping a table row to the left.
struct RowAction {
    enum class Style { Normal, Destructive };

    Style style = Style::Normal;
    QString title;
    Color backgroundColor; // invalid: grey for normal, red for destructive
    std::function<void(const IndexPath&)> handler;
};

} // namespace platform::ui
