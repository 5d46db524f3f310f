/*
 * Builds a table row widget whose content view holds its own layout, while the cell itself paints
 * the background, highlight, accessory glyph and bottom separator. The built-in labels and a box
 * layout are created lazily the first time they are asked for. The content view always spans the
 * cell's width minus the accessory column. fittingHeight measures that content view after clearing
 * cached layout sizes, so a reused cell reports its new content's height.
 */
#include "Platform/UI/TableViewCell.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/PlainLabel.h"
#include "Platform/UI/TableView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace platform::ui {

namespace {
// Column kept free at the right edge for the accessory: a 320-wide cell with a checkmark gets a
// 290-wide content view.
constexpr int kAccessoryWidth = 30;
const QMargins kStyleMargins(16, 11, 16, 11);

// Drops every size a layout of the tree remembers: nested layouts and the layouts of child widgets keep
// their own, which a change deep inside a cell waiting for reuse does not reach.
void forgetSizes(QLayout* layout) {
    if (!layout)
        return;
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // A child widget's layout and a nested layout each hold their own cache, so both are
        // walked.
        if (QWidget* widget = item->widget()) {
            widget->updateGeometry();
            forgetSizes(widget->layout());
        }
        forgetSizes(item->layout());
    }
}
} // namespace

TableViewCell::TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier), m_style(style) {
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::ensureLayout() {
    // An existing layout, including one a subclass installed, is kept as is and gets no style
    // margins.
    if (m_contentView->layout())
        return;
    // Subtitle stacks title over detail; the other styles put them side by side.
    QBoxLayout* layout = m_style == Style::Subtitle ? static_cast<QBoxLayout*>(new QVBoxLayout(m_contentView))
                                                    : new QHBoxLayout(m_contentView);
    layout->setContentsMargins(kStyleMargins);
    layout->setSpacing(m_style == Style::Subtitle ? 2 : 8);
}

QLabel* TableViewCell::textLabel() {
    if (!m_textLabel) {
        ensureLayout();
        m_textLabel = new PlainLabel(m_contentView);
        m_textLabel->setObjectName(QStringLiteral("textLabel"));
        m_textLabel->setFont(Font::system(17));
        // Index 0 keeps the title ahead of any detail label, and stretch 1 gives it the spare
        // width; a layout that is not a box layout gets no placement.
        if (auto* box = qobject_cast<QBoxLayout*>(m_contentView->layout()))
            box->insertWidget(0, m_textLabel, 1);
    }
    return m_textLabel;
}

QLabel* TableViewCell::detailTextLabel() {
    if (m_style == Style::Default)
        return nullptr;
    if (!m_detailLabel) {
        // Makes the layout and the title first, so the detail lands after it.
        textLabel();
        m_detailLabel = new PlainLabel(m_contentView);
        m_detailLabel->setObjectName(QStringLiteral("detailTextLabel"));
        const bool subtitle = m_style == Style::Subtitle;
        m_detailLabel->setFont(Font::system(subtitle ? 12 : 17));
        setTextColor(m_detailLabel, Color::system(SystemColor::SecondaryLabel));
        if (!subtitle)
            m_detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (auto* box = qobject_cast<QBoxLayout*>(m_contentView->layout()))
            box->addWidget(m_detailLabel, subtitle ? 0 : 0);
    }
    return m_detailLabel;
}

void TableViewCell::setAccessoryType(Accessory accessory) {
    if (m_accessory == accessory)
        return;
    m_accessory = accessory;
    // Re-runs the geometry step so the content view shrinks or grows by the accessory column.
    resizeEvent(nullptr);
    update();
}

void TableViewCell::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void TableViewCell::setSeparator(bool visible, qreal leftInset) {
    // Only a changed value causes a repaint.
    if (m_separator == visible && m_separatorInset == leftInset)
        return;
    m_separator = visible;
    m_separatorInset = leftInset;
    update();
}

int TableViewCell::accessoryWidth() const {
    return m_accessory == Accessory::None ? 0 : kAccessoryWidth;
}

int TableViewCell::fittingHeight(int width) const {
    // A reused cell shows other content than it was last measured with.
    forgetSizes(m_contentView->layout());
    // Measured at the width the content view will really get, clamped at 0: a 20-wide request with
    // an accessory measures at 0.
    const int w = qMax(0, width - accessoryWidth());
    // Layouts that wrap text answer heightForWidth; others fall back to the size hint.
    int h = m_contentView->hasHeightForWidth() ? m_contentView->heightForWidth(w)
                                               : m_contentView->sizeHint().height();
    // The content view's own minimum and maximum heights still hold over the measurement.
    return qBound(m_contentView->minimumHeight(), h, m_contentView->maximumHeight());
}

void TableViewCell::resizeEvent(QResizeEvent*) {
    m_contentView->setGeometry(0, 0, qMax(0, width() - accessoryWidth()), height());
}

void TableViewCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A background color set on the cell wins; otherwise the fill follows the owning table's
    // style, and a cell with no table uses the plain background.
    if (!backgroundColor(this).isValid()) {
        const bool grouped = m_table && m_table->style() == TableView::Style::Grouped;
        p.fillRect(rect(), Color::system(grouped ? SystemColor::SecondarySystemGroupedBackground
                                                 : SystemColor::SystemBackground)
                               .resolved(this));
    }
    if (m_highlighted && m_selectionStyle != SelectionStyle::None)
        p.fillRect(rect(), Color(QColor(0, 0, 0, 36), QColor(255, 255, 255, 46)).resolved(this));
    if (m_accessory != Accessory::None) {
        // The glyph sits in the accessory column, leaving 8 pixels clear at the right edge.
        const QRect r(width() - kAccessoryWidth, 0, kAccessoryWidth - 8, height());
        const bool check = m_accessory == Accessory::Checkmark;
        p.setPen(Color::system(check ? SystemColor::SystemBlue : SystemColor::TertiaryLabel).resolved(this));
        p.setFont(Font::system(check ? 17 : 24, check ? Font::Weight::Semibold : Font::Weight::Regular));
        p.drawText(r, Qt::AlignCenter, check ? QStringLiteral("✓") : QStringLiteral("›"));
    }
    if (m_separator)
        p.fillRect(QRectF(m_separatorInset, height() - 0.5, width() - m_separatorInset, 0.5),
                   Color::system(SystemColor::Separator).resolved(this));
}

} // namespace platform::ui
