#pragma once

// The large menu rows; QKClosureBigItemTableViewCell derives icon and texts from the case.
enum class QKClosureBigItemTableViewCellType {
    trafficFineLookUp,
    guide3Steps,
};
