#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/RowAction.h"
#include "Platform/UI/ScrollView.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
class PanGestureRecognizer;

// A list of sections and rows. Only the rows on screen have cells: a cell that scrolls away goes to the reuse
// queue of its identifier, and the data source takes it from there for the next row. Row heights are exact,
// estimated until laid out, or sized by the cell's content (AutomaticDimension), measured as the row comes on
// screen. The data source and delegate are not owned; they outlive the table.
class TableView : public ScrollView, private GestureRecognizer::Delegate {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    static constexpr qreal AutomaticDimension = -1;

    using CellFactory = std::function<std::unique_ptr<TableViewCell>()>;
    using HeaderFooterFactory = std::function<std::unique_ptr<QWidget>()>;

    explicit TableView(Style style = Style::Plain, QWidget* parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TableViewDelegate* delegate);

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height) { m_rowHeight = height; }
    qreal estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(qreal height) { m_estimatedRowHeight = height; }
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height) { m_sectionHeaderHeight = height; }
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height) { m_sectionFooterHeight = height; }
    bool showsSeparators() const { return m_separators; }
    void setShowsSeparators(bool shows);
    qreal separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(qreal left);

    // Views above the first and below the last section, as high as their height (or size hint).
    QWidget* tableHeaderView() const { return m_headerView; }
    void setTableHeaderView(std::unique_ptr<QWidget> view);
    QWidget* tableFooterView() const { return m_footerView; }
    void setTableFooterView(std::unique_ptr<QWidget> view);

    void registerCell(const QString& identifier, CellFactory factory);
    void registerHeaderFooter(const QString& identifier, HeaderFooterFactory factory);
    // A cell waiting in the identifier's queue, or null.
    std::unique_ptr<TableViewCell> dequeueReusableCell(const QString& identifier);
    // The same, else a new one from the registered factory; null (logged) when the identifier has none.
    std::unique_ptr<TableViewCell> dequeueReusableCell(const QString& identifier, const IndexPath& indexPath);
    std::unique_ptr<QWidget> dequeueReusableHeaderFooterView(const QString& identifier);

    // Forgets every cell and asks the data source again. Rows are measured again as they come on screen; a
    // section with as many rows as before keeps its last heights until then, so the rows on screen stay put.
    void reloadData();
    void reloadRows(const QList<IndexPath>& indexPaths);
    // The data source already holds the new rows; rows on screen keep their cells.
    void insertRows(const QList<IndexPath>& indexPaths);
    void deleteRows(const QList<IndexPath>& indexPaths);

    int numberOfSections() const { return int(m_sections.size()); }
    // 0 for a section that does not exist.
    int numberOfRows(int section) const;
    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // In content coordinates.
    std::optional<IndexPath> indexPathForRow(QPointF point) const;
    QRectF rectForRow(const IndexPath& indexPath) const;
    // An index path outside the table scrolls nowhere.
    void scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated);

    // Cells the table holds now (on screen and queued for reuse), and cells it has been given since it was
    // made that did not come from its queues.
    int liveCellCount() const;
    int createdCellCount() const { return m_createdCells; }

    // What a swipe on the row reveals: the delegate's actions, else "Delete" when the row can be edited.
    QList<RowAction> rowActions(const IndexPath& indexPath);

protected:
    void layoutContent() override;
    bool viewportEvent(QEvent* event) override;

private:
    enum class Kind { Header, Row, Footer };
    struct Item {
        Kind kind;
        int section;
        int row;
        qreal y = 0;
        qreal height = 0;
        bool exact = false;
        // Its height came from a measurement, at this reload or an earlier one: a better estimate than the
        // delegate's.
        bool measured = false;
    };
    struct Shown {
        Kind kind;
        IndexPath indexPath;
        std::unique_ptr<QWidget> widget;
    };

    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;

    void rebuildModel();
    // The heights measured so far are not carried over by the next rebuild.
    void forgetHeights();
    void computePositions();
    std::size_t firstItemAt(qreal y) const;
    std::size_t itemIndex(Kind kind, const IndexPath& indexPath) const;
    qreal estimateFor(const Item& item);
    bool resolveHeight(std::size_t index, std::vector<Shown>& fresh);
    Shown* findShown(Kind kind, const IndexPath& indexPath);
    std::unique_ptr<QWidget> makeWidget(const Item& item);
    void recycle(Shown& shown);
    void enqueue(std::unique_ptr<QWidget> widget);
    void placeFixedViews();
    void updateContentSize();
    void clearShown();
    void selectAt(QPoint viewportPos);
    void onSwipe();
    void closeActions(bool animated);
    void updateSectionIndex();
    void placeSectionIndex();
    void jumpToSectionIndex(int index);

    Style m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    qreal m_rowHeight = 44;
    qreal m_estimatedRowHeight = 44;
    qreal m_sectionHeaderHeight = AutomaticDimension;
    qreal m_sectionFooterHeight = AutomaticDimension;
    bool m_separators = true;
    qreal m_separatorInset = 16;

    QPointer<QWidget> m_headerView;
    QPointer<QWidget> m_footerView;
    std::map<QString, CellFactory> m_cellFactories;
    std::map<QString, HeaderFooterFactory> m_headerFactories;
    std::map<QString, std::vector<std::unique_ptr<QWidget>>> m_reuse;

    std::vector<int> m_sections;             // rows per section
    std::vector<Item> m_items;               // headers, rows and footers in order
    std::vector<std::size_t> m_sectionStart; // index of each section's header item
    bool m_positionsDirty = true;
    qreal m_itemsTop = 0;
    std::vector<Shown> m_shown;
    int m_createdCells = 0;
    bool m_laying = false;
    int m_laidOutWidth = -1;

    QWidget* m_sectionIndex = nullptr; // the titles down the right edge
    QPointer<TableViewCell> m_pressed;
    PanGestureRecognizer* m_swipe = nullptr;
    std::optional<IndexPath> m_swipeRow;
    QPointer<QWidget> m_actionStrip;
    qreal m_revealed = 0;
};

} // namespace platform::ui
