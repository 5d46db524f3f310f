#pragma once

#include "Platform/UI/AlertController.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {

// The share sheet. What is shared comes from an item source, asked for the item when the person picks a way
// of sharing. The desktop's ways are copying the item to the pasteboard and putting it in a new mail; the
// source's link title heads the sheet. The sheet keeps its source until it is gone.
class ActivityViewController : public AlertController {
    Q_OBJECT
public:
    enum class ActivityType { CopyToPasteboard, Mail };

    class ItemSource {
    public:
        virtual ~ItemSource() = default;
        // What the sheet may show before an activity is picked.
        virtual QString placeholderItem() = 0;
        virtual QString item(ActivityType activityType) = 0;
        // The title of the shared link's preview, if any.
        virtual std::optional<QString> linkMetadataTitle() { return std::nullopt; }
    };

    explicit ActivityViewController(std::shared_ptr<ItemSource> itemSource);

    // Told once the sheet is gone: the activity picked (none when cancelled) and whether it was carried out.
    std::function<void(std::optional<ActivityType> activityType, bool completed)> completionWithItemsHandler;

private:
    std::shared_ptr<ItemSource> m_source;
};

} // namespace platform::ui
