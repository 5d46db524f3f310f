#pragma once

#include "QKKit/Base/QKTableViewCell.h"

#include <QString>

namespace platform::ui {
class Label;
}

// The line above a full-page native ad that tells why the app shows ads.
class QRVQuestionInterNativeAdAdsExplainationTableViewCell : public QKTableViewCell {
    Q_OBJECT
public:
    static inline const QString kExplanation =
        QStringLiteral("Feldane hiển thị quảng cáo để có kinh phí duy trì và phát triển ứng dụng. Cám ơn bạn "
                       "thông cảm vì sự bất tiện này.");
    static constexpr qreal kLineSpaceFactor = 0.3;

    QRVQuestionInterNativeAdAdsExplainationTableViewCell();
    ~QRVQuestionInterNativeAdAdsExplainationTableViewCell() override;

    platform::ui::Label* lblContent = nullptr;
};
