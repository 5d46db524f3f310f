#pragma once

#include "Platform/Ads/AdSize.h"

#include <QPointer>
#include <QWidget>

namespace platform::ads {

class AdsService;
class BannerViewDelegate;

// A banner ad in the app's layout. load() asks the service for an ad of the unit and size; after the
// load delay the banner shows a test ad and the delegate hears that it received it (then the impression,
// once the banner is on screen), or that it failed, in which case an ad shown before stays. Each load
// replaces the one before. A tap on a shown ad counts a click.
class BannerView : public QWidget {
    Q_OBJECT
public:
    // service null: the process's.
    explicit BannerView(QWidget* parent = nullptr, AdsService* service = nullptr);

    const QString& adUnitID() const { return m_adUnitID; }
    void setAdUnitID(const QString& adUnitID) { m_adUnitID = adUnitID; }
    // Not owned: the delegate outlives the banner or is unset first.
    BannerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(BannerViewDelegate* delegate) { m_delegate = delegate; }
    QWidget* rootWidget() const { return m_root; }
    void setRootWidget(QWidget* root) { m_root = root; }
    // The banner takes the size.
    const AdSize& adSize() const { return m_adSize; }
    void setAdSize(const AdSize& size);

    void load();
    bool hasAd() const { return m_hasAd; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void recordImpressionWhenShown();

    AdsService* m_service;
    QString m_adUnitID;
    BannerViewDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_root;
    AdSize m_adSize;
    bool m_hasAd = false;
    bool m_impressionPending = false;
    int m_loadNumber = 0;
};

} // namespace platform::ads
