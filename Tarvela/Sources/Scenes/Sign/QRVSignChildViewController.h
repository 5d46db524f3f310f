#pragma once

#include "CustomUI/Adapter/QKTableViewSelfSizingAdapterDelegate.h"
#include "Data/QRVSignType.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>

#include <any>
#include <memory>
#include <optional>
#include <vector>

class QKTableViewSelfSizingAdapter;
class QRVSign;

namespace platform::ui {
class TableView;
}

// The list of one sign group, one sign per section, in the order the sign file stores them. The signs are
// read once, when the view loads; a tapped sign opens its detail.
class QRVSignChildViewController : public QKViewController, public QKTableViewSelfSizingAdapterDelegate {
    Q_OBJECT
public:
    static constexpr qreal kEstimatedRowHeight = 400;

    QRVSignChildViewController();
    ~QRVSignChildViewController() override;

    // Set by the sign browser before the view loads; none lists nothing.
    std::optional<QRVSignType> signType;
    std::unique_ptr<QKTableViewSelfSizingAdapter> tableViewAdapter;
    QPointer<platform::ui::TableView> tableView;
    // One QRVCellHelperSignScense row per sign.
    std::vector<std::any> tableViewData;
    std::vector<std::shared_ptr<QRVSign>> signList;

    void setUpInstancesOnViewDidLoad() override;

    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override;
    int qk_numberOfRowsInSection(int section) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_didSelectRowAt(platform::ui::TableView* tableView,
                           const platform::ui::IndexPath& indexPath) override;
    qreal qk_estimatedRowHeight(platform::ui::TableView* tableView) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
};
