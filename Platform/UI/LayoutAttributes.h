#pragma once

#include "Platform/UI/IndexPath.h"

#include <QRectF>

namespace platform::ui {

// Where a collection item sits, in content coordinates.
struct LayoutAttributes {
    IndexPath indexPath;
    QRectF frame;
};

} // namespace platform::ui
