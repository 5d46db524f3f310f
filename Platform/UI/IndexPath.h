/*
 * Addresses an entry by section and row, where item is another name for row, and prints it to Qt's
 * debug stream as IndexPath(section, row).
 */
#pragma once

#include <QDebug>

#include <compare>

namespace platform::ui {

// A row (or item) in a section.
struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }
    static IndexPath forItem(int item, int section) { return {section, item}; }

    // Compares section first and then row, following the order in which the members are declared.
    auto operator<=>(const IndexPath&) const = default;
};

inline QDebug operator<<(QDebug debug, const IndexPath& indexPath) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "IndexPath(" << indexPath.section << ", " << indexPath.row << ")";
    return debug;
}

} // namespace platform::ui
