/*
 * Declares the contract between a table and the object that supplies its content: counts, a value
 * per index path, row heights and cells, plus notices of display, selection and scrolling.
 * Implementers receive the table through setTableView and as an argument of the per-row hooks.
 */
#pragma once

#include "Platform/UI/IndexPath.h"
#include "QKKit/Base/QKObjectProtocol.h"

#include <QtGlobal>

#include <any>
#include <memory>

namespace platform::ui {
class TableView;
class TableViewCell;
} // namespace platform::ui

// The hooks a table's owner answers; QKBaseTableViewController forwards the table's questions to them.
// Row values are untyped (std::any): each screen matches them against its own row types.
class QKTableViewHelperProtocol : public QKObjectProtocol {
public:
    // This is a raw pointer, so the protocol passes no ownership of the table.
    virtual platform::ui::TableView* tableView() const = 0;
    virtual void setTableView(platform::ui::TableView* tableView) = 0;

    virtual void qk_reloadData(bool isNeedPrepareData) = 0;
    virtual void qk_prepareTableViewData() = 0;
    // Callers recover the row value with std::any_cast to the type they expect. The reference form
    // throws std::bad_any_cast on a mismatch, and the pointer form gives null.
    virtual std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) = 0;
    virtual int qk_numberOfSections() = 0;
    virtual int qk_numberOfRowsInSection(int section) = 0;
    virtual qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                                    const platform::ui::IndexPath& indexPath) = 0;
    // The cell is returned as a std::unique_ptr, so ownership passes to the caller.
    virtual std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) = 0;
    // The cell arrives as a plain pointer, so this hook receives no ownership of it.
    virtual void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView,
                                             platform::ui::TableViewCell* cell,
                                             const platform::ui::IndexPath& indexPath) = 0;
    // As with the will-display hook, the cell is only borrowed here.
    virtual void qk_handleDidEndDisplayingFor(platform::ui::TableView* tableView,
                                              platform::ui::TableViewCell* cell,
                                              const platform::ui::IndexPath& indexPath) = 0;
    virtual void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                          const platform::ui::IndexPath& indexPath) = 0;
    virtual void qk_tableViewDidScroll(platform::ui::TableView* tableView) = 0;
    virtual void qk_tableViewDidEndDecelerating(platform::ui::TableView* tableView) = 0;
};
