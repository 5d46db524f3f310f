/*
 * Lays out a single centered, wrapping label in the secondary text color, holding the fixed
 * explanation, set once when the cell is made.
 */
#include "CustomUI/Ads/QRVQuestionInterNativeAdAdsExplainationTableViewCell.h"

#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"

#include <QVBoxLayout>

QRVQuestionInterNativeAdAdsExplainationTableViewCell::QRVQuestionInterNativeAdAdsExplainationTableViewCell() {
    auto* row = new QVBoxLayout(contentView());
    row->setContentsMargins(24, 8, 24, 8);
    lblContent = new platform::ui::Label(contentView());
    lblContent->setObjectName(QStringLiteral("lblContent"));
    lblContent->setFont(QKFontExtensions::font_SystemRegular(14));
    lblContent->setTextColor(QKColorExtensions::qk_labelSecondary());
    // Zero lines lets the label wrap over as many lines as the text needs.
    lblContent->setNumberOfLines(0);
    row->addWidget(lblContent);
    // The attributed text takes the label's font after setFont, so it uses the 14-point regular
    // font. The line spacing comes from kLineSpaceFactor.
    lblContent->setAttributedText(QKStringExtensions::attributedText(kExplanation, lblContent->font(),
                                                                     Qt::AlignHCenter, kLineSpaceFactor));
}

QRVQuestionInterNativeAdAdsExplainationTableViewCell::
    ~QRVQuestionInterNativeAdAdsExplainationTableViewCell() = default;
