#pragma once

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "QKKit/Base/QKNibLoading.h"
#include "QKKit/QKProtocol.h"

#include <QString>

#include <memory>

// Making table cells by their class name: the reuse identifier and the nib name are the cell's class name.
// Type-level operations take the cell type: QKTableViewCell::newCell<QRVTipTableViewCell>(tableView).
class QKTableViewCellInitializeProtocol : public virtual QKProtocol {
public:
    template <class Cell> static QString cellID() {
        return QString::fromLatin1(Cell::staticMetaObject.className());
    }
    template <class Cell> static QString nibFileName() { return cellID<Cell>(); }

    // A new cell from the nib named after the type (see qk_loadFromNib), reusable under cellID().
    template <class Cell> static std::unique_ptr<Cell> newCell() {
        std::unique_ptr<Cell> cell = qk_loadFromNib<Cell>(nibFileName<Cell>());
        if (cell && cell->reuseIdentifier().isEmpty())
            cell->setReuseIdentifier(cellID<Cell>());
        return cell;
    }
    // A cell of this type waiting for reuse in the table, else a new one. A waiting cell of another type
    // under the same identifier is not used.
    template <class Cell> static std::unique_ptr<Cell> newCell(platform::ui::TableView* tableView) {
        if (tableView) {
            std::unique_ptr<platform::ui::TableViewCell> reused =
                tableView->dequeueReusableCell(cellID<Cell>());
            if (auto* typed = qobject_cast<Cell*>(reused.get())) {
                reused.release();
                return std::unique_ptr<Cell>(typed);
            }
        }
        return newCell<Cell>();
    }
    // The same for a row. The kit registers no table cells, so this reuses exactly as the form above does.
    template <class Cell>
    static std::unique_ptr<Cell> newCell(platform::ui::TableView* tableView,
                                         const platform::ui::IndexPath& indexPath) {
        return newCell<Cell>(tableView);
    }
};
