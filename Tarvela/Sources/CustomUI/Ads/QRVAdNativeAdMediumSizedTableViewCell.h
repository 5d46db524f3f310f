#pragma once

#include "QKKit/Base/QKTableViewCell.h"

#include <QPointer>

class QKAdNativeMediumSizedView;

// A table row that frames a medium-sized native ad in a rounded, thinly bordered card. The owner binds the
// ad through the cell's ad view.
class QRVAdNativeAdMediumSizedTableViewCell : public QKTableViewCell {
    Q_OBJECT
public:
    QRVAdNativeAdMediumSizedTableViewCell();
    ~QRVAdNativeAdMediumSizedTableViewCell() override;

    QWidget* viewAdContainer = nullptr;
    QPointer<QKAdNativeMediumSizedView> _nativeAdCustomView;
};
