#pragma once

#include "Platform/UI/IndexPath.h"
#include "QKKit/Base/QKObjectProtocol.h"

#include <any>
#include <memory>

namespace platform::ui {
class TableView;
class TableViewCell;
} // namespace platform::ui

// What a screen answers for the table its adapter serves. The adapter asks only the counts, the cells and
// the taps; preparing and reading the row values serve the screen's own code.
class QKTableViewAdapterDelegate : public QKObjectProtocol {
public:
    virtual void qk_prepareTableViewData() = 0;
    virtual std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) = 0;
    virtual int qk_numberOfSections() = 0;
    virtual int qk_numberOfRowsInSection(int section) = 0;
    // Null when the screen has no cell for the row.
    virtual std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) = 0;
    virtual void qk_didSelectRowAt(platform::ui::TableView* tableView,
                                   const platform::ui::IndexPath& indexPath) = 0;
};
