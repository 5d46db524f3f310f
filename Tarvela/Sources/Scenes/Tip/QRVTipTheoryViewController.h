#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Adapter/QKTableViewSelfSizingAdapterDelegate.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>

#include <any>
#include <memory>
#include <vector>

class QKTableViewSectionTitleAdatper;
class QRVTipTheory;

namespace platform::ads {
class BannerView;
}
namespace platform::ui {
class TableView;
}

// The tip theory: one numbered section per stored tip ("1. <title>"), its text as the section's row, and the
// section numbers in the index bar. The tips are read once, when the view loads.
class QRVTipTheoryViewController : public QKViewController,
                                   public QKTableViewSelfSizingAdapterDelegate,
                                   public QRVFlowNavigationHandleable {
    Q_OBJECT
public:
    static constexpr qreal kEstimatedRowHeight = 400;
    static constexpr qreal kBannerPadding = 8;

    QRVTipTheoryViewController();
    ~QRVTipTheoryViewController() override;

    std::unique_ptr<QKTableViewSectionTitleAdatper> tableViewAdapter;
    QPointer<platform::ui::TableView> tableView;
    // One QRVCellHelperTipScene row per tip.
    std::vector<std::any> tableViewData;
    std::vector<std::shared_ptr<QRVTipTheory>> tipList;
    QWidget* adBannerContainerView = nullptr;
    platform::ads::BannerView* adBannerView = nullptr;

    void setUpInstancesOnViewDidLoad() override;
    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    // Closes the screen by the way it was shown.
    void btnBackTouchUpInside();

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
    void viewDidAppear(bool animated) override;
};
