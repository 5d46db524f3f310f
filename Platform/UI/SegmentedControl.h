#pragma once

#include <QStringList>
#include <QWidget>

namespace platform::ui {

// A row of segments of which one is selected. A tap on another segment selects it and reports the change;
// setting the index in code reports nothing.
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& titles = {}, QWidget* parent = nullptr);

    QStringList titles() const { return m_titles; }
    void setTitles(const QStringList& titles);
    int numberOfSegments() const { return int(m_titles.size()); }
    // -1: none selected. An index outside the segments selects none.
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    // Where a segment sits, in the control's coordinates.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;

signals:
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QStringList m_titles;
    int m_selected = -1;
};

} // namespace platform::ui
