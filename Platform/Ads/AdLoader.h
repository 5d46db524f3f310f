#pragma once

#include "Platform/Ads/NativeAdViewOptions.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace platform::ads {

class AdsService;
class NativeAdLoaderDelegate;

// Loads native ads of a unit. After the service's load delay the delegate hears the ad and then that
// loading has finished, or the error alone; never inside load(). A loader that is gone answers nothing,
// so the app keeps it while it loads. One load runs at a time: a load asked for meanwhile is ignored.
// Apps may derive from it to keep their own state with the loader.
class AdLoader {
public:
    enum class AdType { Native };

    // service null: the process's. The root is the screen that would show the advertiser's page.
    AdLoader(QString adUnitID, QWidget* rootWidget, std::vector<AdType> adTypes,
             NativeAdViewOptions options = {}, AdsService* service = nullptr);
    virtual ~AdLoader() = default;
    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    const QString& adUnitID() const { return m_adUnitID; }
    QWidget* rootWidget() const { return m_root; }
    // Not owned: the delegate outlives the loader or is unset first.
    void setDelegate(NativeAdLoaderDelegate* delegate) { m_delegate = delegate; }
    NativeAdLoaderDelegate* delegate() const { return m_delegate; }

    void load();
    bool isLoading() const { return m_loading; }

private:
    QString m_adUnitID;
    QPointer<QWidget> m_root;
    std::vector<AdType> m_adTypes;
    NativeAdViewOptions m_options;
    AdsService* m_service;
    NativeAdLoaderDelegate* m_delegate = nullptr;
    bool m_loading = false;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace platform::ads
