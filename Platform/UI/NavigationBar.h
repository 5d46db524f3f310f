#pragma once

#include "Platform/UI/Color.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace platform::ui {

class NavigationItem;
struct BarButtonItem;

// How navigation bars look. The shared appearance applies to every bar; a bar's own appearance overrides it
// field by field.
struct NavigationBarAppearance {
    enum class BarStyle { Default, Black };

    std::optional<QFont> titleFont;
    std::optional<Color> titleColor;
    std::optional<Color> barTintColor; // the bar's background
    std::optional<BarStyle> barStyle;
    std::optional<bool> translucent;
    std::optional<QPixmap> backgroundImage;
    std::optional<Color> tintColor; // the buttons

    NavigationBarAppearance mergedOver(const NavigationBarAppearance& base) const;
};

// The bar of a navigation controller: the status-bar area, then 44 points with the back button, the left
// buttons, the title and the right buttons of the top screen's navigation item. A bar that prefers large
// titles shows the title in a 52-point strip below instead, unless the item says never. A title too wide for
// its room, large or not, is drawn smaller, down to kMinimumTitleScale of its font, and only then cut with "…".
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kLargeTitleHeight = 52;
    static constexpr qreal kMinimumTitleScale = 0.75;

    explicit NavigationBar(QWidget* parent = nullptr);
    ~NavigationBar() override;

    static const NavigationBarAppearance& sharedAppearance();
    static void setSharedAppearance(const NavigationBarAppearance& appearance);
    const NavigationBarAppearance& appearance() const { return m_own; }
    void setAppearance(const NavigationBarAppearance& appearance);

    // The item on show; the back button shows when asked and the item has no left buttons of its own.
    void setItem(NavigationItem* item, const QString& fallbackTitle, bool showsBackButton);
    void setTopInset(int inset);
    int topInset() const { return m_topInset; }
    int barHeight() const { return m_topInset + kHeight + (showsLargeTitle() ? kLargeTitleHeight : 0); }
    bool prefersLargeTitles() const { return m_prefersLargeTitles; }
    void setPrefersLargeTitles(bool prefers);
    bool showsLargeTitle() const;

signals:
    void backTapped();
    // The bar's height changed with its item (a large title came or went).
    void heightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void applyAppearance();
    void relayout();
    QToolButton* makeButton(const BarButtonItem& item);
    void releaseBorrowed();

    NavigationBarAppearance m_own;
    QPointer<NavigationItem> m_item;
    QString m_fallbackTitle;
    bool m_showsBack = false;
    int m_topInset = 0;

    bool m_prefersLargeTitles = false;
    int m_laidOutHeight = -1;
    QLabel* m_title = nullptr;
    QFont m_titleFont; // the appearance's, before any shrinking to fit
    QLabel* m_largeTitle = nullptr;
    QToolButton* m_back = nullptr;
    QList<QPointer<QWidget>> m_left; // buttons and borrowed views, in order
    QList<QPointer<QWidget>> m_right;
    QList<QPointer<QWidget>> m_borrowed; // views of the item, given back when the item changes
};

} // namespace platform::ui
