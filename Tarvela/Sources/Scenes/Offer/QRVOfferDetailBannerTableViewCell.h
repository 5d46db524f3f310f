#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QPointer>
#include <QUrl>

#include <optional>

class QLabel;

// The offer article's banner: a picture as tall as the screen is wide.
class QRVOfferDetailBannerTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVOfferDetailBannerTableViewCell();
    ~QRVOfferDetailBannerTableViewCell() override;

    QPointer<QLabel> imgImage;

    const std::optional<QUrl>& bannerURL() const { return m_bannerURL; }
    // An address starts loading its picture (only a web or file-store address loads); none changes nothing.
    void setBannerURL(const std::optional<QUrl>& url);
    void reloadCellContent() override;

private:
    std::optional<QUrl> m_bannerURL;
};
