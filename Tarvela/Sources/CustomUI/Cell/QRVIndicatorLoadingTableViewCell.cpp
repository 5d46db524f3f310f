/*
 * Builds the load-more row: an unselectable cell with a medium activity indicator centred in its
 * content. The spinner is reached through indicatorLoading() and is not started here.
 */
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"

#include "Platform/UI/ActivityIndicator.h"

#include <QVBoxLayout>

QRVIndicatorLoadingTableViewCell::QRVIndicatorLoadingTableViewCell(Style style,
                                                                   const QString& reuseIdentifier,
                                                                   QWidget* parent)
    : QRVTableViewCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    auto* layout = new QVBoxLayout(contentView());
    m_indicatorLoading =
        new platform::ui::ActivityIndicator(platform::ui::ActivityIndicator::Size::Medium, contentView());
    m_indicatorLoading->setObjectName(QStringLiteral("indicatorLoading"));
    // Stretch 0 with AlignCenter keeps the indicator at its own size in the middle of the 60-high
    // row.
    layout->addWidget(m_indicatorLoading, 0, Qt::AlignCenter);
}

QRVIndicatorLoadingTableViewCell::~QRVIndicatorLoadingTableViewCell() = default;
