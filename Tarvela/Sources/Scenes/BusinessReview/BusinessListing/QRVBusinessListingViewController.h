#pragma once

#include "Common/QRVCloudPagedList.h"
#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Adapter/QKTableViewSelfSizingAdapterDelegate.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionPickerDelegate.h"

#include <QPointer>
#include <QString>

#include <any>
#include <memory>
#include <vector>

class QKTableViewSelfSizingAdapter;
class QRVAdminDivisionPickerView;
class QRVBusiness;
class QRVDistrict;
class QRVProvince;
class QRVWard;

namespace platform::ui {
class TableView;
}

// The directory of driving teachers and schools, the second tab: the enabled listings, best ranked first,
// eight at a time as the list scrolls, filtered by the province, district and ward of its header. A tapped
// listing opens its detail; the create button leads a signed-in person to the submission form and anyone
// else to sign-in.
//
// Paging: the rows end in a spinner while more may follow, and making that row's cell asks for the next page
// after the last listing loaded. Every request belongs to the filters it was made for: a filter change asks
// for the new first page at once, and an answer to older filters is dropped.
class QRVBusinessListingViewController : public QKViewController,
                                         public QRVFlowNavigationHandleable,
                                         public QKTableViewSelfSizingAdapterDelegate,
                                         public QRVAdminDivisionPickerDelegate,
                                         public QRVCloudPagedList<QRVBusiness> {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Trường lái");
    static inline const QString kCreateButtonTitle = QStringLiteral("Đăng ký");
    static inline const QString kFeaturedTitle = QStringLiteral("Nổi bật");
    static inline const QString kResultsTitle = QStringLiteral("Kết quả");
    static inline const QString kNoResults = QStringLiteral("Không có kết quả phù hợp");
    static inline const QString kSignInFirst =
        QStringLiteral("Vui lòng đăng nhập trước khi đăng ký thông tin");
    static constexpr qreal kEstimatedRowHeight = 80;
    static constexpr qreal kHeaderHeight = 64;

    explicit QRVBusinessListingViewController(QObject* parent = nullptr);
    ~QRVBusinessListingViewController() override;

    std::vector<std::shared_ptr<QRVBusiness>> businessList;
    // One row value per row: QRVCellHelperBusinessListing or QRVCellHelperGeneral.
    std::vector<std::any> tableViewData;
    QPointer<platform::ui::TableView> tableView;
    std::unique_ptr<QKTableViewSelfSizingAdapter> tableViewAdapter;
    QPointer<QRVAdminDivisionPickerView> adminDivisionPickerView;
    std::shared_ptr<QRVProvince> _curPickedProvince;
    std::shared_ptr<QRVDistrict> _curPickedDistrict;
    std::shared_ptr<QRVWard> _curPickedWard;
    // The paging flags, cursor and page size come with QRVCloudPagedList.

    void setUpInstancesOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;

    // Loads from the first page again, unless a page is loading.
    void refreshContentList();
    void fetchBusinessList();
    void handleCreateBusiness();
    void btnTearchSubmitTouchUpInside() { handleCreateBusiness(); }
    bool isDivisionFilterEmpty() const;

    void didChangeProvince(const std::shared_ptr<QRVProvince>& province) override;
    void didChangeDistrict(const std::shared_ptr<QRVDistrict>& district) override;
    void didChangeWard(const std::shared_ptr<QRVWard>& ward) override;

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
    void viewWillAppear(bool animated) override;

private:
    void startFromFirstPage();
    void filtersChanged();
    void reloadRows();

    // Counts the page requests; an answer to any but the latest is dropped.
    quint64 m_requestGeneration = 0;
};
