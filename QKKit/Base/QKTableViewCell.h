#pragma once

#include "Platform/UI/TableViewCell.h"
#include "QKKit/Base/QKModelIntegratableProtocol.h"
#include "QKKit/Base/QKTableViewCellInitializeProtocol.h"

#include <QtGlobal>

#include <any>

// The base table cell: content hooks with empty defaults. The kit never calls them; screens hand the cell its
// model (or row value) when it is about to show, then call reloadCellContent(). A cell that keeps its model
// keeps it weakly (std::weak_ptr).
class QKTableViewCell : public platform::ui::TableViewCell,
                        public QKTableViewCellInitializeProtocol,
                        public QKModelIntegratableProtocol {
    Q_OBJECT
public:
    explicit QKTableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                             QWidget* parent = nullptr);
    ~QKTableViewCell() override;

    // The base keeps no model.
    std::shared_ptr<QKModelableProtocol> model() const override { return nullptr; }
    void setModel(const std::shared_ptr<QKModelableProtocol>& object) override {}
    virtual void reloadCellContent() {}
    virtual void resetCellContent() {}
    virtual void setUpDataBinding() {}

    // Type-level hooks; a cell type declares its own to answer differently.
    static void preloadHelperComponents() {}
    static qreal cellHeight(const std::any& modelData) { return 0; }
};
