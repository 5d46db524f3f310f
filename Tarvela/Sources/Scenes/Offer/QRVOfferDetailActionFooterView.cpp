/*
 * Builds the offer article's footer: one button filling a column with 16-point side and 6-point
 * vertical margins, rounded and shadowed. Its tap is forwarded to the article screen that dequeued
 * the footer.
 */
#include "Scenes/Offer/QRVOfferDetailActionFooterView.h"

#include "Platform/UI/Button.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/Offer/QRVOfferArticleDetailViewController.h"

#include <QVBoxLayout>

QRVOfferDetailActionFooterView::QRVOfferDetailActionFooterView()
    : platform::ui::TableViewHeaderFooterView(QStringLiteral("QRVOfferDetailActionFooterView")) {
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(16, 6, 16, 6);
    btnAction = new platform::ui::Button(QString(), contentView());
    btnAction->setObjectName(QStringLiteral("btnAction"));
    btnAction->setStyleSheet(QStringLiteral("border: none;"));
    // The button fills the footer inside its margins.
    btnAction->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(btnAction);
    QKViewExtensions::makeRoundCorner(btnAction, 10);
    QKViewExtensions::makeShadow4(btnAction);
    connect(btnAction, &platform::ui::Button::touchUpInside, this,
            &QRVOfferDetailActionFooterView::btnActionTouchUpInside);
}

QRVOfferDetailActionFooterView::~QRVOfferDetailActionFooterView() = default;

void QRVOfferDetailActionFooterView::btnActionTouchUpInside() {
    // containerViewController is a QPointer, so a tap after the article screen is gone does
    // nothing.
    if (containerViewController)
        containerViewController->performFooterAction();
}
