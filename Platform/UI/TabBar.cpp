/*
 * Draws a bottom row of tab buttons and colours them from an appearance that merges a bar's own
 * settings over one shared by all bars. Each TabBar adds itself to a static list when built and
 * removes itself when destroyed, so setSharedAppearance can restyle every live bar at once.
 * setItems rebuilds one button per item, and each button emits tapped with its item's index.
 * Selection, appearance changes and resizes all go through applyAppearance and relayout, which
 * recolour the icons and split the width evenly.
 */
#include "Platform/UI/TabBar.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/PlainToolButton.h"

#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace platform::ui {

namespace {

// A function-local static is created on first use, so the shared appearance exists whenever a bar
// first asks for it.
TabBarAppearance& shared() {
    static TabBarAppearance appearance;
    return appearance;
}

// The entries are QPointers, so setSharedAppearance skips any entry whose bar is already gone.
QList<QPointer<TabBar>>& allBars() {
    static QList<QPointer<TabBar>> bars;
    return bars;
}

// Template images take the item's colour.
QIcon tinted(const QIcon& icon, const QColor& color) {
    if (icon.isNull())
        return icon;
    // The icon is rendered at 28×28, the icon size setItems gives every button. SourceIn keeps the
    // pixmap's alpha and replaces its colours with the fill, so only the shape stays, in the given
    // colour.
    QPixmap pm = icon.pixmap(QSize(28, 28));
    QPainter p(&pm);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pm.rect(), color);
    p.end();
    return QIcon(pm);
}

} // namespace

// Every field set on this appearance wins, and unset fields fall through to base. For example, an
// own red tintColor over a shared blue tintColor and a white barTintColor gives a red tint on a
// white bar.
TabBarAppearance TabBarAppearance::mergedOver(const TabBarAppearance& base) const {
    TabBarAppearance m = base;
    if (barTintColor)
        m.barTintColor = barTintColor;
    if (backgroundImage)
        m.backgroundImage = backgroundImage;
    if (tintColor)
        m.tintColor = tintColor;
    if (unselectedItemTintColor)
        m.unselectedItemTintColor = unselectedItemTintColor;
    return m;
}

TabBar::TabBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabBar"));
    allBars().append(this);
}

TabBar::~TabBar() {
    allBars().removeAll(this);
}

const TabBarAppearance& TabBar::sharedAppearance() {
    return shared();
}

void TabBar::setSharedAppearance(const TabBarAppearance& appearance) {
    // The shared value is stored first, because each bar's applyAppearance reads it back through
    // shared().
    shared() = appearance;
    for (const QPointer<TabBar>& bar : std::as_const(allBars()))
        if (bar)
            bar->applyAppearance();
}

void TabBar::setAppearance(const TabBarAppearance& appearance) {
    m_own = appearance;
    applyAppearance();
}

void TabBar::setItems(const QList<TabBarItem>& items) {
    // Deleting the old buttons also drops their clicked connections, so no button from an earlier
    // item list can emit an index.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        QToolButton* b = new PlainToolButton(this);
        b->setObjectName(QStringLiteral("tabButton"));
        b->setText(items[i].title);
        b->setToolButtonStyle(items[i].image.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(28, 28));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(Font::system(10, Font::Weight::Medium));
        // The index is captured by value, so the third button always emits tapped(2).
        connect(b, &QToolButton::clicked, this, [this, i] { emit tapped(i); });
        b->show();
        m_buttons.append(b);
    }
    applyAppearance();
}

void TabBar::setSelectedIndex(int index) {
    // The index is not range-checked. A value such as -1 matches no button, so every button takes
    // the unselected colour.
    m_selected = index;
    applyAppearance();
}

void TabBar::setBottomInset(int inset) {
    m_bottomInset = inset;
    relayout();
}

void TabBar::applyAppearance() {
    const TabBarAppearance a = m_own.mergedOver(shared());
    // If neither the bar nor the shared appearance sets a tint, the selected item falls back to
    // system blue and the others to system gray.
    const Color selected = a.tintColor.value_or(Color::system(SystemColor::SystemBlue));
    const Color normal = a.unselectedItemTintColor.value_or(Color::system(SystemColor::SystemGray));
    for (int i = 0; i < m_buttons.size(); ++i) {
        const bool on = i == m_selected;
        const Color c = on ? selected : normal;
        setTextColor(m_buttons[i], c);
        const TabBarItem& item = m_items[i];
        const QIcon icon =
            on && !item.selectedImage.isNull() ? item.selectedImage : tinted(item.image, c.resolved(this));
        m_buttons[i]->setIcon(icon);
    }
    relayout();
    update();
}

void TabBar::relayout() {
    if (m_buttons.isEmpty())
        return;
    // This is integer division. With a width of 320 and three buttons, each button is 106 wide and
    // the last 2 pixels stay empty.
    const int w = width() / int(m_buttons.size());
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(i * w, 1, w, kHeight - 1);
}

void TabBar::paintEvent(QPaintEvent*) {
    const TabBarAppearance a = m_own.mergedOver(shared());
    QPainter p(this);
    const Color chrome(QColor(249, 249, 249), QColor(22, 22, 24));
    // The background is the bar tint if one is set, otherwise a fixed chrome colour pair resolved
    // for this widget. A background image, if any, is then drawn over it.
    p.fillRect(rect(), a.barTintColor ? a.barTintColor->resolved(this) : chrome.resolved(this));
    if (a.backgroundImage && !a.backgroundImage->isNull())
        p.drawPixmap(rect(), *a.backgroundImage);
    // The separator is drawn last, so neither the tint nor the background image hides it.
    p.fillRect(QRect(0, 0, width(), 1), Color::system(SystemColor::Separator).resolved(this));
}

void TabBar::resizeEvent(QResizeEvent*) {
    relayout();
}

} // namespace platform::ui
