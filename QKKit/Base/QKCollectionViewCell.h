#pragma once

#include "Platform/UI/CollectionViewCell.h"
#include "QKKit/Base/QKCollectionViewCellInitializeProtocol.h"
#include "QKKit/Base/QKModelIntegratableProtocol.h"

#include <QSizeF>

#include <any>

// The base collection cell: the same content hooks as QKTableViewCell, with empty defaults.
class QKCollectionViewCell : public platform::ui::CollectionViewCell,
                             public QKCollectionViewCellInitializeProtocol,
                             public QKModelIntegratableProtocol {
    Q_OBJECT
public:
    explicit QKCollectionViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~QKCollectionViewCell() override;

    // The base keeps no model.
    std::shared_ptr<QKModelableProtocol> model() const override { return nullptr; }
    void setModel(const std::shared_ptr<QKModelableProtocol>& object) override {}
    virtual void reloadCellContent() {}
    virtual void resetCellContent() {}
    virtual void setUpDataBinding() {}

    // Type-level hooks; a cell type declares its own to answer differently.
    static void preloadHelperComponents() {}
    static QSizeF cellSize(const std::any& modelData) { return {0, 0}; }
};
