#pragma once

#include "CustomUI/Cell/QRVBaseTableViewController.h"

#include <any>
#include <memory>
#include <vector>

class QRVLaw;
class QRVLawCommonCategory;

// The penalties of one law category, in stored order. They are read once, when the view loads; a tap on a
// row does nothing.
class QRVLawChildViewController : public QRVBaseTableViewController {
    Q_OBJECT
public:
    QRVLawChildViewController();
    ~QRVLawChildViewController() override;

    // Set by the law screen before the view loads; none lists nothing.
    std::shared_ptr<QRVLawCommonCategory> lawCommonCategory;
    std::vector<std::shared_ptr<QRVLaw>> lawList;
    // One QRVCellHelperLawScense row per law.
    std::vector<std::any> tableViewData;

    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override;
    int qk_numberOfRowsInSection(int section) override;
    qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                            const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override;
    void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                  const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    // The law of the row, or null for a row of another kind.
    std::shared_ptr<QRVLaw> lawAt(const platform::ui::IndexPath& indexPath);
};
