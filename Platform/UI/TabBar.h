#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/TabBarItem.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <optional>

class QToolButton;

namespace platform::ui {

// How tab bars look; a bar's own appearance overrides the shared one field by field.
struct TabBarAppearance {
    std::optional<Color> barTintColor; // the bar's background
    std::optional<QPixmap> backgroundImage;
    std::optional<Color> tintColor; // the selected item
    std::optional<Color> unselectedItemTintColor;

    TabBarAppearance mergedOver(const TabBarAppearance& base) const;
};

// The row of tab buttons at the bottom: 49 points plus the home-indicator area.
class TabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget* parent = nullptr);
    ~TabBar() override;

    static const TabBarAppearance& sharedAppearance();
    static void setSharedAppearance(const TabBarAppearance& appearance);
    void setAppearance(const TabBarAppearance& appearance);

    void setItems(const QList<TabBarItem>& items);
    int count() const { return int(m_buttons.size()); }
    void setSelectedIndex(int index);
    void setBottomInset(int inset);
    int barHeight() const { return kHeight + m_bottomInset; }

signals:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyAppearance();
    void relayout();

    TabBarAppearance m_own;
    QList<TabBarItem> m_items;
    QList<QToolButton*> m_buttons;
    int m_selected = -1;
    int m_bottomInset = 0;
};

} // namespace platform::ui
