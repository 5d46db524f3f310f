#pragma once

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class CollectionViewCell;
class CollectionViewDataSource;
class CollectionViewDelegate;
class CollectionViewLayout;

// Items placed by a layout object. As in the table view, only the items on screen have cells, and cells are
// reused by identifier. The data source and delegate are not owned; the layout is.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    using CellFactory = std::function<std::unique_ptr<CollectionViewCell>()>;
    enum class ScrollPosition { None, Start, Center, End };

    explicit CollectionView(std::unique_ptr<CollectionViewLayout> layout, QWidget* parent = nullptr);
    ~CollectionView() override;

    CollectionViewLayout* collectionViewLayout() const { return m_layout.get(); }
    void setCollectionViewLayout(std::unique_ptr<CollectionViewLayout> layout);
    CollectionViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(CollectionViewDataSource* dataSource);
    CollectionViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CollectionViewDelegate* delegate);

    void registerCell(const QString& identifier, CellFactory factory);
    // A cell waiting in the identifier's queue, else a new one from its factory; null (logged) when the
    // identifier has none.
    std::unique_ptr<CollectionViewCell> dequeueReusableCell(const QString& identifier,
                                                            const IndexPath& indexPath);

    void reloadData();
    // The layout is prepared again at the next layout pass.
    void invalidateLayout();

    int numberOfSections() const { return int(m_counts.size()); }
    int numberOfItems(int section) const;
    CollectionViewCell* cellForItem(const IndexPath& indexPath) const;
    QList<CollectionViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell) const;
    // In content coordinates.
    std::optional<IndexPath> indexPathForItem(QPointF point) const;
    void scrollToItem(const IndexPath& indexPath, ScrollPosition position, bool animated);

    int liveCellCount() const;

protected:
    void layoutContent() override;
    QPointF targetContentOffset(QPointF proposed, QPointF velocity) const override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Shown {
        IndexPath indexPath;
        std::unique_ptr<CollectionViewCell> cell;
    };

    void prepareIfNeeded();
    void recycle(Shown& shown);

    std::unique_ptr<CollectionViewLayout> m_layout;
    CollectionViewDataSource* m_dataSource = nullptr;
    CollectionViewDelegate* m_delegate = nullptr;
    std::map<QString, CellFactory> m_factories;
    std::map<QString, std::vector<std::unique_ptr<CollectionViewCell>>> m_reuse;
    std::vector<int> m_counts;
    std::vector<Shown> m_shown;
    bool m_needsReload = true;
    bool m_needsPrepare = true;
    bool m_laying = false;
    QPointer<CollectionViewCell> m_pressed;
};

} // namespace platform::ui
