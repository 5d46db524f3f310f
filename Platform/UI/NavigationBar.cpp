/*
 * Shows a navigation item as a bar widget: the back button and left buttons sit from the left
 * edge, the right buttons from the right edge, and the title or the item's title view goes between
 * them. setItem listens to the item's changed signal and calls rebuild. rebuild replaces the
 * buttons, borrows the item's custom and title views, then runs applyAppearance. applyAppearance
 * merges the bar's own appearance over a static shared one, styles the buttons and calls relayout.
 * Each bar registers in a static list so that setSharedAppearance can restyle every live bar.
 * Borrowed views are tracked in m_borrowed and returned through takeBack whenever the set changes
 * or the bar is destroyed.
 */
#include "Platform/UI/NavigationBar.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/PlainLabel.h"
#include "Platform/UI/PlainToolButton.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace platform::ui {

namespace {

// A function-local static, created on first use and shared by every bar in the process.
NavigationBarAppearance& shared() {
    static NavigationBarAppearance appearance;
    return appearance;
}

// Entries are QPointers, so a bar deleted before it unregisters leaves a null entry, which
// setSharedAppearance skips.
QList<QPointer<NavigationBar>>& allBars() {
    static QList<QPointer<NavigationBar>> bars;
    return bars;
}

// kMargin is the gap between each bar edge and its outermost button; kSpacing is the gap between
// neighbouring buttons.
constexpr int kMargin = 8;
constexpr int kSpacing = 6;

// The font one point smaller at a time while the text is wider than the room, down to the smallest size
// allowed. Widths are compared unrounded, as the eliding measures them: a text whose rounded width just
// equals the room would otherwise keep its size and still be cut.
QFont fittedFont(QFont font, const QString& text, int room) {
    // pixelSize() is positive only for pixel-sized fonts, so the shrinking keeps whichever unit
    // the font was given in.
    const bool pixels = font.pixelSize() > 0;
    const qreal size = pixels ? qreal(font.pixelSize()) : font.pointSizeF();
    // The width is measured with the current font before the next size is set. Example: a 17-point
    // font has a floor of 17 × 0.75 = 12.75, so it can step to 16, 15, 14 and 13 at most, stopping
    // as soon as the text fits.
    for (qreal next = size - 1; next >= size * NavigationBar::kMinimumTitleScale &&
                                QFontMetricsF(font).horizontalAdvance(text) > room;
         next -= 1) {
        if (pixels)
            font.setPixelSize(int(next));
        else
            font.setPointSizeF(next);
    }
    return font;
}

// SystemItem::None, and any value without a case, gives an empty string, so the button shows no
// text.
QString systemItemText(BarButtonItem::SystemItem item) {
    switch (item) {
    case BarButtonItem::SystemItem::Done:
        return QStringLiteral("Xong");
    case BarButtonItem::SystemItem::Cancel:
        return QStringLiteral("Huỷ");
    case BarButtonItem::SystemItem::Close:
        return QStringLiteral("✕");
    case BarButtonItem::SystemItem::Reply:
        return QStringLiteral("↩");
    case BarButtonItem::SystemItem::Add:
        return QStringLiteral("+");
    case BarButtonItem::SystemItem::None:
        break;
    }
    return {};
}

} // namespace

// Each field this appearance sets replaces the base's; unset fields keep the base's. Because the
// checks test has_value, an explicit translucent = false also overrides a base true. Example: own
// sets only tintColor, shared sets titleColor, and the result carries both.
NavigationBarAppearance NavigationBarAppearance::mergedOver(const NavigationBarAppearance& base) const {
    NavigationBarAppearance m = base;
    if (titleFont)
        m.titleFont = titleFont;
    if (titleColor)
        m.titleColor = titleColor;
    if (barTintColor)
        m.barTintColor = barTintColor;
    if (barStyle)
        m.barStyle = barStyle;
    if (translucent)
        m.translucent = translucent;
    if (backgroundImage)
        m.backgroundImage = backgroundImage;
    if (tintColor)
        m.tintColor = tintColor;
    return m;
}

// Creates the title label, the hidden large-title label and the back button. Their visibility and
// placement are decided later by rebuild and relayout.
NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigationBar"));
    m_title = new PlainLabel(this);
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_largeTitle = new PlainLabel(this);
    m_largeTitle->setObjectName(QStringLiteral("navigationLargeTitle"));
    m_largeTitle->hide();
    m_back = new PlainToolButton(this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setText(QStringLiteral("‹"));
    m_back->setAutoRaise(true);
    m_back->setFocusPolicy(Qt::NoFocus);
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setAccessibleName(QStringLiteral("Back"));
    // The bar only re-emits the tap as backTapped; the owner decides what going back means.
    connect(m_back, &QToolButton::clicked, this, &NavigationBar::backTapped);
    // Registering here lets setSharedAppearance reach this bar; applyAppearance gives the labels
    // and back button their first fonts and colours.
    allBars().append(this);
    applyAppearance();
}

// Borrowed views are children of the bar, so QWidget's destructor would delete them.
// releaseBorrowed runs first and hands them back to their item instead.
NavigationBar::~NavigationBar() {
    allBars().removeAll(this);
    releaseBorrowed();
}

const NavigationBarAppearance& NavigationBar::sharedAppearance() {
    return shared();
}

// The shared appearance is replaced whole, not merged field by field, and every live bar
// recomputes its merged look at once.
void NavigationBar::setSharedAppearance(const NavigationBarAppearance& appearance) {
    shared() = appearance;
    for (const QPointer<NavigationBar>& bar : std::as_const(allBars()))
        if (bar)
            bar->applyAppearance();
}

// Replaces the bar's overrides whole; fields left unset in the new value fall back to the shared
// appearance.
void NavigationBar::setAppearance(const NavigationBarAppearance& appearance) {
    m_own = appearance;
    applyAppearance();
}

// The changed connection is swapped only when the item differs, so repeated calls with the same
// item don't stack connections. The title fallback and back flag are still refreshed, and rebuild
// always runs.
void NavigationBar::setItem(NavigationItem* item, const QString& fallbackTitle, bool showsBackButton) {
    if (m_item != item) {
        if (m_item)
            disconnect(m_item, nullptr, this, nullptr);
        m_item = item;
        if (item)
            connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    }
    m_fallbackTitle = fallbackTitle;
    m_showsBack = showsBackButton;
    rebuild();
}

// The inset feeds barHeight. Callers that change it read barHeight again themselves, because no
// heightChanged is emitted here.
void NavigationBar::setTopInset(int inset) {
    if (m_topInset == inset)
        return;
    m_topInset = inset;
    relayout();
}

// This goes through rebuild rather than relayout because the large title changes barHeight, and
// rebuild is where heightChanged is emitted.
void NavigationBar::setPrefersLargeTitles(bool prefers) {
    if (m_prefersLargeTitles == prefers)
        return;
    m_prefersLargeTitles = prefers;
    rebuild();
}

// An item with a title view never gets the large title, whatever its display mode.
bool NavigationBar::showsLargeTitle() const {
    return m_prefersLargeTitles && m_item && !m_item->titleView() &&
           m_item->largeTitleDisplayMode() != NavigationItem::LargeTitleDisplayMode::Never;
}

// A bar button's own tap can change the bar (a push, a new set of buttons): it is still inside its mouse
// handler then, so the buttons it replaces are hidden now and deleted once that handler has returned.
static void discard(QWidget* w) {
    // Hiding at once keeps the old button from being drawn or clicked again before deleteLater
    // runs.
    w->hide();
    w->deleteLater();
}

// A QPointer that went null means the view was deleted elsewhere, so there is nothing to give
// back.
void NavigationBar::releaseBorrowed() {
    for (const QPointer<QWidget>& view : std::as_const(m_borrowed)) {
        if (!view)
            continue;
        // Hidden before it is returned, so it can't linger on the bar while the item holds it.
        view->hide();
        if (m_item)
            m_item->takeBack(view);
        else
            delete view; // its item is gone
    }
    // Cleared so that rebuild can record the new item's views from scratch.
    m_borrowed.clear();
}

// An image wins over text, and the title then becomes the accessible name. A system item's text
// wins over the title. The action is copied into the lambda, so the button doesn't refer to the
// BarButtonItem after this returns.
QToolButton* NavigationBar::makeButton(const BarButtonItem& item) {
    auto* button = new PlainToolButton(this);
    button->setObjectName(QStringLiteral("barButton"));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setEnabled(item.enabled);
    if (!item.image.isNull()) {
        button->setIcon(item.image);
        button->setIconSize(QSize(24, 24));
        button->setAccessibleName(item.title);
    } else {
        button->setText(item.systemItem != BarButtonItem::SystemItem::None ? systemItemText(item.systemItem)
                                                                           : item.title);
    }
    if (item.action)
        connect(button, &QToolButton::clicked, this, [action = item.action] { action(); });
    // A child added to an already visible widget stays hidden until it is shown explicitly.
    button->show();
    return button;
}

// The old buttons go first, skipping borrowed views because those belong to the item and
// releaseBorrowed returns them. The lists are cleared before the new item's entries are added.
void NavigationBar::rebuild() {
    for (const QPointer<QWidget>& w : m_left + m_right)
        if (w && !m_borrowed.contains(w))
            discard(w);
    m_left.clear();
    m_right.clear();
    releaseBorrowed();
    NavigationItem* item = m_item;
    // Custom views are reparented into the bar and recorded as borrowed, so later restyling leaves
    // them alone and they are returned later.
    auto addItems = [this](const QList<BarButtonItem>& items, QList<QPointer<QWidget>>& into) {
        for (const BarButtonItem& b : items) {
            if (b.customView) {
                QWidget* v = b.customView;
                v->setParent(this);
                v->show();
                m_borrowed.append(v);
                into.append(v);
            } else {
                into.append(makeButton(b));
            }
        }
    };
    if (item) {
        addItems(item->leftBarButtonItems(), m_left);
        addItems(item->rightBarButtonItems(), m_right);
    }
    // With no item the back button is hidden. Any left button of the item also takes its place.
    m_back->setVisible(m_showsBack && item && !item->hidesBackButton() &&
                       item->leftBarButtonItems().isEmpty());
    // A title view replaces the text label entirely; relayout then centres it instead of fitting
    // text.
    if (item && item->titleView()) {
        QWidget* tv = item->titleView();
        tv->setParent(this);
        tv->show();
        m_borrowed.append(tv);
        m_title->hide();
    } else {
        m_title->show();
    }
    // Styles the freshly made buttons; applyAppearance also calls relayout.
    applyAppearance();
    // m_laidOutHeight starts at -1, so the first rebuild always emits. Example: with an inset of
    // 20, the height is 64, or 116 with a large title.
    if (barHeight() != m_laidOutHeight) {
        m_laidOutHeight = barHeight();
        emit heightChanged();
    }
}

void NavigationBar::applyAppearance() {
    // Merged again on each call rather than cached, so both shared and own changes are always
    // picked up.
    const NavigationBarAppearance a = m_own.mergedOver(shared());
    // The black style turns the default title colour white; an explicit titleColor still wins.
    const bool black = a.barStyle == NavigationBarAppearance::BarStyle::Black;
    // The unshrunk font is kept separately, so each relayout shrinks a fresh copy and repeated
    // layouts don't compound the shrinking.
    m_titleFont = a.titleFont.value_or(Font::system(17, Font::Weight::Semibold));
    const Color titleColor =
        a.titleColor.value_or(black ? Color(Qt::white) : Color::system(SystemColor::Label));
    setTextColor(m_title, titleColor);
    setTextColor(m_largeTitle, titleColor);
    const Color tint = a.tintColor.value_or(Color::system(SystemColor::SystemBlue));
    QList<QPointer<QWidget>> buttons = m_left + m_right;
    buttons.append(m_back);
    // The back button is included; borrowed views and anything that isn't a QToolButton are
    // skipped, including null pointers, for which qobject_cast yields null.
    for (const QPointer<QWidget>& b : std::as_const(buttons)) {
        if (!qobject_cast<QToolButton*>(b) || m_borrowed.contains(b))
            continue;
        // The back button's glyph gets 30 points; bar buttons get 17.
        b->setFont(Font::system(b == m_back ? 30 : 17));
        setTextColor(b, tint);
    }
    relayout();
    update();
}

void NavigationBar::relayout() {
    const int top = m_topInset;
    const int h = kHeight;
    // A button uses its sizeHint widened to at least 32; other widgets keep an explicitly set
    // size, else their sizeHint. Every height is capped at the 44-point row.
    auto sizeOf = [h](QWidget* w) {
        const bool button = qobject_cast<QToolButton*>(w) != nullptr;
        QSize s = !button && w->testAttribute(Qt::WA_Resized) ? w->size() : w->sizeHint();
        return QSize(qMax(s.width(), button ? 32 : 0), qMin(s.height(), h));
    };
    int left = kMargin;
    auto placeLeft = [&](QWidget* w) {
        const QSize s = sizeOf(w);
        // Centred vertically in the row below the inset: a 24-high widget with inset 20 lands at y
        // = 20 + 10 = 30.
        w->setGeometry(left, top + (h - s.height()) / 2, s.width(), s.height());
        left += s.width() + kSpacing;
    };
    if (m_back->isVisibleTo(this))
        placeLeft(m_back);
    for (const QPointer<QWidget>& w : std::as_const(m_left))
        if (w)
            placeLeft(w);
    // The right list is placed inward from the right edge, so its first entry ends up rightmost.
    int right = width() - kMargin;
    for (const QPointer<QWidget>& w : std::as_const(m_right)) {
        if (!w)
            continue;
        const QSize s = sizeOf(w);
        right -= s.width();
        w->setGeometry(right, top + (h - s.height()) / 2, s.width(), s.height());
        right -= kSpacing;
    }
    // The title is centred on the bar when it fits between the buttons, else it takes the room left.
    const int room = qMax(0, right - left);
    // half is the distance from the centre to the nearer button edge. Example: width 375 with one
    // 32-wide button per side gives left 46 and right 329. That makes half = min(187 − 46, 329 −
    // 187) = 141, so the title spans x 46 to 328.
    const int half = qMin(width() / 2 - left, right - width() / 2);
    QRect titleRect = half > 0 ? QRect(width() / 2 - half, top, 2 * half, h) : QRect(left, top, room, h);
    // The title view is centred on the bar, clipped to the room between the buttons, and the text
    // labels are left untouched.
    if (m_item && m_item->titleView()) {
        m_largeTitle->hide();
        QWidget* tv = m_item->titleView();
        const QSize s = sizeOf(tv).boundedTo(QSize(room, h));
        tv->setGeometry(width() / 2 - s.width() / 2, top + (h - s.height()) / 2, s.width(), s.height());
        return;
    }
    // The item's title wins unless it is empty; otherwise the controller-supplied fallback is
    // used.
    const QString full = m_item && !m_item->title().isEmpty() ? m_item->title() : m_fallbackTitle;
    const bool large = showsLargeTitle();
    m_title->setVisible(!large);
    m_largeTitle->setVisible(large);
    if (large) {
        // The strip lies below the 44-point row and is inset 16 from each side; its width clamps
        // to 0 on a bar narrower than 32.
        const QRect strip(16, top + h, qMax(0, width() - 32), kLargeTitleHeight);
        // Starts at 34 bold and can shrink down to 26, the last whole step above 25.5.
        const QFont largeFont = fittedFont(Font::system(34, Font::Weight::Bold), full, strip.width());
        m_largeTitle->setFont(largeFont);
        // Eliding comes after fitting, so the text is cut only if it is still too wide at the
        // smallest size.
        m_largeTitle->setText(QFontMetrics(largeFont).elidedText(full, Qt::ElideRight, strip.width()));
        m_largeTitle->setGeometry(strip);
    }
    // When the unshrunk title doesn't fit the centred rectangle, centring is given up for the
    // whole room before any shrinking.
    if (QFontMetricsF(m_titleFont).horizontalAdvance(full) > titleRect.width())
        titleRect = QRect(left, top, room, h);
    const QFont font = fittedFont(m_titleFont, full, titleRect.width());
    m_title->setFont(font);
    m_title->setText(QFontMetrics(font).elidedText(full, Qt::ElideRight, titleRect.width()));
    m_title->setGeometry(titleRect);
}

void NavigationBar::paintEvent(QPaintEvent*) {
    const NavigationBarAppearance a = m_own.mergedOver(shared());
    QPainter p(this);
    const bool black = a.barStyle == NavigationBarAppearance::BarStyle::Black;
    // Used when no tint is set and the style isn't black; it resolves against this widget when
    // painted.
    const Color chrome(QColor(249, 249, 249), QColor(22, 22, 24));
    QColor bg = a.barTintColor ? a.barTintColor->resolved(this)
                : black        ? QColor(22, 22, 24)
                               : chrome.resolved(this);
    // An invalid colour skips the fill, leaving whatever is behind the bar.
    if (bg.isValid())
        p.fillRect(rect(), bg);
    // The image is stretched over the whole bar, on top of the fill.
    if (a.backgroundImage && !a.backgroundImage->isNull())
        p.drawPixmap(rect(), *a.backgroundImage);
    // A one-pixel separator along the bottom edge, drawn last so it sits over the image too.
    p.fillRect(QRect(0, height() - 1, width(), 1), Color::system(SystemColor::Separator).resolved(this));
}

void NavigationBar::resizeEvent(QResizeEvent*) {
    // The title's centring depends on the width, so every resize lays the bar out again.
    relayout();
}

void NavigationBar::changeEvent(QEvent* event) {
    // Colours are resolved at paint time, so a palette change only needs a repaint; the base
    // handler still runs.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace platform::ui
