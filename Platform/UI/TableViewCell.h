#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace platform::ui {

class TableView;

// A table row. Subclasses put their widgets in contentView() (with a layout, so the row can size itself); the
// built-in styles offer a title label and a detail label. Cells are made by the table's data source, handed
// to the table, and reused by their reuse identifier once they scroll away.
class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class Style { Default, Value1, Subtitle }; // Value1: the detail on the right
    enum class SelectionStyle { None, Default };
    enum class Accessory { None, DisclosureIndicator, Checkmark };

    explicit TableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                           QWidget* parent = nullptr);
    ~TableViewCell() override;

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // For cells made without one (by class name, outside any registration), before the table gets them.
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }
    QWidget* contentView() const { return m_contentView; }
    // The built-in labels, made on first use (the detail label only for Value1 and Subtitle).
    QLabel* textLabel();
    QLabel* detailTextLabel();

    Accessory accessoryType() const { return m_accessory; }
    void setAccessoryType(Accessory accessory);
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // The line under the row, drawn from the left inset to the right edge; the table sets it.
    void setSeparator(bool visible, qreal leftInset);

    // Called before the table hands the cell out again.
    virtual void prepareForReuse() {}
    // The row's height when the table sizes rows by their content: the content view's height for the width.
    virtual int fittingHeight(int width) const;

    // The table that shows (or keeps for reuse) the cell.
    TableView* tableView() const { return m_table; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ensureLayout();
    int accessoryWidth() const;

    QString m_reuseIdentifier;
    Style m_style;
    QWidget* m_contentView = nullptr;
    QLabel* m_textLabel = nullptr;
    QLabel* m_detailLabel = nullptr;
    Accessory m_accessory = Accessory::None;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    bool m_highlighted = false;
    bool m_separator = false;
    qreal m_separatorInset = 16;
    QPointer<TableView> m_table;

    friend class TableView;
};

} // namespace platform::ui
