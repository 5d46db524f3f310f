#pragma once

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/CollectionViewDelegate.h"
#include "QKKit/Base/QKCollectionViewLayoutDelegate.h"
#include "QKKit/Base/QKCollectionViewProcessHelperProtocol.h"

#include <QPointer>

// What the two owners of a collection (QKBaseCollectionViewController and QKCollectionTableViewCell) share:
// the collection reference, the hooks' defaults, and the forwarding of the collection's data-source and
// delegate questions, the flow layout's size question and QKCollectionViewLayout's two questions to the
// hooks. The owner connects itself as data source, delegate and layout delegate.
class QKCollectionViewOwner : public QKCollectionViewProcessHelperProtocol,
                              public QKCollectionViewLayoutDelegate,
                              public platform::ui::CollectionViewDataSource,
                              public platform::ui::CollectionViewDelegate {
public:
    // Null until connected. The collection belongs to its parent widget.
    platform::ui::CollectionView* collectionView() const override { return m_collectionView; }
    void setCollectionView(platform::ui::CollectionView* collectionView) override;

    // Prepares the items when asked, then reloads the collection; without a collection only the preparing
    // happens.
    void qkcv_reloadData(bool isNeedPrepareData) override;
    void qkcv_prepareData() override {}
    // The base knows no items: an empty value.
    std::any qkcv_collectionViewDataIn(platform::ui::CollectionView* collectionView,
                                       const platform::ui::IndexPath& indexPath) override {
        return {};
    }
    int qkcv_numberOfSectionsIn(platform::ui::CollectionView* collectionView) override { return 1; }
    int qkcv_numberOfItemsIn(platform::ui::CollectionView* collectionView, int section) override { return 0; }
    QSizeF qkcv_sizeForItemIn(platform::ui::CollectionView* collectionView,
                              const platform::ui::IndexPath& indexPath) override {
        return {0, 0};
    }
    QPointF qkcv_originForItemIn(platform::ui::CollectionView* collectionView,
                                 const platform::ui::IndexPath& indexPath) override {
        return {0, 0};
    }
    // A plain, empty cell.
    std::unique_ptr<platform::ui::CollectionViewCell>
    qkcv_cellForItemIn(platform::ui::CollectionView* collectionView,
                       const platform::ui::IndexPath& indexPath) override;
    void qkcv_willDisplaycellIn(platform::ui::CollectionView* collectionView,
                                platform::ui::CollectionViewCell* cell,
                                const platform::ui::IndexPath& at) override {}
    void qkcv_didSelectItemIn(platform::ui::CollectionView* collectionView,
                              const platform::ui::IndexPath& indexPath) override {}

    // The platform's questions, forwarded to the hooks above.
    int numberOfSections(platform::ui::CollectionView* collectionView) override;
    int numberOfItems(platform::ui::CollectionView* collectionView, int section) override;
    std::optional<QSizeF> sizeForItem(platform::ui::CollectionView* collectionView,
                                      platform::ui::CollectionViewLayout* layout,
                                      const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::CollectionViewCell>
    cellForItem(platform::ui::CollectionView* collectionView,
                const platform::ui::IndexPath& indexPath) override;
    void willDisplayCell(platform::ui::CollectionView* collectionView, platform::ui::CollectionViewCell* cell,
                         const platform::ui::IndexPath& indexPath) override;
    void didSelectItem(platform::ui::CollectionView* collectionView,
                       const platform::ui::IndexPath& indexPath) override;
    QSizeF customlayoutSizeForItemAt(platform::ui::CollectionView* collectionView,
                                     QKCollectionViewLayout* customlayout,
                                     const platform::ui::IndexPath& indexPath) override;
    QPointF customlayoutOriginForItemAt(platform::ui::CollectionView* collectionView,
                                        QKCollectionViewLayout* customlayout,
                                        const platform::ui::IndexPath& indexPath) override;

    // Connects the owner to the collection: data source, delegate, and layout delegate when the layout is a
    // QKCollectionViewLayout.
    void connectCollectionView(platform::ui::CollectionView* collectionView);

private:
    QPointer<platform::ui::CollectionView> m_collectionView;
};
