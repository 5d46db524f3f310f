/*
 * A reusable section header or footer whose content lives in a child content view that is
 * stretched over the whole widget on each resize. The title label and its vertical layout are
 * built lazily on the first textLabel() call. fittingHeight reports the height that content needs
 * at a given width.
 */
#include "Platform/UI/TableViewHeaderFooterView.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/PlainLabel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace platform::ui {

TableViewHeaderFooterView::TableViewHeaderFooterView(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier) {
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

QLabel* TableViewHeaderFooterView::textLabel() {
    if (!m_textLabel) {
        // The layout is added only here, together with the label, so a header that never asks for
        // textLabel has no layout on its content view from this class.
        auto* layout = new QVBoxLayout(m_contentView);
        layout->setContentsMargins(16, 6, 16, 6);
        m_textLabel = new PlainLabel(m_contentView);
        m_textLabel->setObjectName(QStringLiteral("textLabel"));
        m_textLabel->setWordWrap(true);
        m_textLabel->setFont(Font::system(13));
        setTextColor(m_textLabel, Color::system(SystemColor::SecondaryLabel));
        layout->addWidget(m_textLabel);
    }
    return m_textLabel;
}

int TableViewHeaderFooterView::fittingHeight(int width) const {
    const int h = m_contentView->hasHeightForWidth() ? m_contentView->heightForWidth(width)
                                                     : m_contentView->sizeHint().height();
    // Clamped to the content view's own size limits, so a hint of 80 with a maximum height of 60
    // gives 60.
    return qBound(m_contentView->minimumHeight(), h, m_contentView->maximumHeight());
}

void TableViewHeaderFooterView::resizeEvent(QResizeEvent*) {
    m_contentView->setGeometry(rect());
}

} // namespace platform::ui
