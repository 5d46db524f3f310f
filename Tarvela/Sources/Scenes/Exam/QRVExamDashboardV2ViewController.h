#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVBaseCollectionViewController.h"
// The kit's collection owner reads its collection inline, so the type must be complete for every includer.
#include "Platform/UI/CollectionView.h"

#include <QPointF>

#include <memory>
#include <vector>

class QRVExam;

// The mock exams of the learner's licence class as a grid of tiles: the random exam first, then the fixed
// exams. A taken exam's tile shows its last result and opens it at once; any other tile starts the exam
// after an interstitial. Opened from the learning dashboard inside its navigation stack.
class QRVExamDashboardV2ViewController : public QRVBaseCollectionViewController,
                                         public QRVFlowNavigationHandleable {
    Q_OBJECT
public:
    // The grid: square tiles with 20-point gaps, inside a 20-point inset.
    struct GridGeometry {
        int columns = 3;
        qreal side = 0;
    };
    static constexpr qreal kGridSpacing = 20;
    static GridGeometry gridGeometry(qreal screenWidth, bool isIpad);
    // For this device's screen, computed once per process.
    static const GridGeometry& gridGeometry();
    static QPointF tileOrigin(int index, const GridGeometry& geometry);

    explicit QRVExamDashboardV2ViewController(QObject* parent = nullptr);
    ~QRVExamDashboardV2ViewController() override;

    const std::vector<std::shared_ptr<QRVExam>>& collectionViewData() const { return m_collectionViewData; }

    void btnBackTouchUpInside();
    // A taken exam whose result can be restored opens that result; any other starts after the interstitial.
    void openExam(const std::shared_ptr<QRVExam>& exam);

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    void setUpUIOnViewWillAppear() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;

    void qkcv_prepareData() override;
    int qkcv_numberOfSectionsIn(platform::ui::CollectionView* collectionView) override { return 1; }
    int qkcv_numberOfItemsIn(platform::ui::CollectionView* collectionView, int section) override;
    std::any qkcv_collectionViewDataIn(platform::ui::CollectionView* collectionView,
                                       const platform::ui::IndexPath& indexPath) override;
    QSizeF qkcv_sizeForItemIn(platform::ui::CollectionView* collectionView,
                              const platform::ui::IndexPath& indexPath) override;
    QPointF qkcv_originForItemIn(platform::ui::CollectionView* collectionView,
                                 const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::CollectionViewCell>
    qkcv_cellForItemIn(platform::ui::CollectionView* collectionView,
                       const platform::ui::IndexPath& indexPath) override;
    void qkcv_didSelectItemIn(platform::ui::CollectionView* collectionView,
                              const platform::ui::IndexPath& indexPath) override;

private:
    void showExamTaking(const std::shared_ptr<QRVExam>& exam);

    std::vector<std::shared_ptr<QRVExam>> m_collectionViewData;
};
