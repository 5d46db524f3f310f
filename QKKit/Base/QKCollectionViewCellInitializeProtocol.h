#pragma once

#include "Platform/Foundation/Log.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/IndexPath.h"
#include "QKKit/Base/QKNibLoading.h"
#include "QKKit/QKProtocol.h"

#include <QString>

#include <memory>

// Registering and dequeuing collection cells by their class name (reuse identifier = nib name = class
// name). Type-level operations take the cell type: QKCollectionViewCell::registerCellIn<QRVExamCell>(view).
class QKCollectionViewCellInitializeProtocol : public virtual QKProtocol {
public:
    template <class Cell> static QString cellID() {
        return QString::fromLatin1(Cell::staticMetaObject.className());
    }
    template <class Cell> static QString nibFileName() { return cellID<Cell>(); }

    // Cells for cellID() come from the nib named nibFileName() (see qk_loadFromNib).
    template <class Cell> static void registerCellIn(platform::ui::CollectionView* collectionView) {
        if (!collectionView)
            return;
        collectionView->registerCell(cellID<Cell>(),
                                     [] { return qk_loadFromNib<Cell>(nibFileName<Cell>()); });
    }
    // Null when nothing is registered under cellID() or the cell there is of another type.
    template <class Cell>
    static std::unique_ptr<Cell> dequeueReusableCellIn(platform::ui::CollectionView* collectionView,
                                                       const platform::ui::IndexPath& at) {
        if (!collectionView)
            return nullptr;
        std::unique_ptr<platform::ui::CollectionViewCell> cell =
            collectionView->dequeueReusableCell(cellID<Cell>(), at);
        auto* typed = qobject_cast<Cell*>(cell.get());
        if (!typed) {
            if (cell)
                platform::log(QStringLiteral("Cell registered as %1 is of another type").arg(cellID<Cell>()));
            return nullptr;
        }
        cell.release();
        return std::unique_ptr<Cell>(typed);
    }
};
