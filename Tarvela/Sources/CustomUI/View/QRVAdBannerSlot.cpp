/*
 * Creates the banner strip: a container held at zero height by a constraint, with a margin-free
 * row layout that centres the banner, both parented to the given widget.
 */
#include "CustomUI/View/QRVAdBannerSlot.h"

#include "Platform/Ads/BannerView.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"

#include <QHBoxLayout>
#include <QWidget>

QRVAdBannerSlot QRVAdBannerSlot::make(QWidget* parent) {
    QRVAdBannerSlot slot;
    slot.containerView = new QWidget(parent);
    slot.containerView->setObjectName(QStringLiteral("adBannerContainerView"));
    QKLayoutConstraint::height(slot.containerView, 0);
    auto* row = new QHBoxLayout(slot.containerView);
    row->setContentsMargins(0, 0, 0, 0);
    slot.bannerView = new platform::ads::BannerView(slot.containerView);
    row->addWidget(slot.bannerView, 0, Qt::AlignCenter);
    return slot;
}
