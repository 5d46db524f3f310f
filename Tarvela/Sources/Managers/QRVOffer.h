#pragma once

#include "Data/QRVActionTypeProtocol.h"
#include "Data/QRVContentEnableStatus.h"
#include "Data/QRVModel.h"
#include "Managers/QRVCloudRecordProtocol.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Value.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// An article of the "Offers" collection: a banner, an HTML body and, optionally, the action of its footer
// button.
class QRVOffer : public QRVModel, public QRVCloudRecordProtocol, public QRVActionTypeProtocol {
public:
    QRVOffer() = delete;
    explicit QRVOffer(const platform::cloud::DocumentSnapshot& documentSnapshot);
    ~QRVOffer() override;

    // documentID, documentSnapshot and createAt come with the cloud record.
    std::optional<QDateTime> publishAt;
    std::optional<QRVContentEnableStatus> publishStatus;
    std::optional<QUrl> bannerURL;
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<QString> actionTitle;
    std::optional<QColor> actionBGColor;

    // Fills the fields from a document's data; no data changes nothing.
    virtual void parseData(const platform::cloud::Fields* data);

    // The colour of "#RRGGBB" (hash signs and surrounding blanks ignored, any case); none unless exactly six
    // hexadecimal digits remain, so a short or broken text gives the default button look.
    static std::optional<QColor> actionColor(const QString& text);
};
