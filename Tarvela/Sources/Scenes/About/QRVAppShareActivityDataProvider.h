#pragma once

#include "Platform/UI/ActivityViewController.h"

#include <QString>

#include <optional>

// What the share sheet of the About screen shares: the app's name and its two store links.
class QRVAppShareActivityDataProvider : public platform::ui::ActivityViewController::ItemSource {
public:
    // "Tarvela Feldane", then the iOS and the Android store link, one a line.
    static QString shareText();

    QString placeholderItem() override { return QString(); }
    QString item(platform::ui::ActivityViewController::ActivityType activityType) override;
    std::optional<QString> linkMetadataTitle() override;
};
