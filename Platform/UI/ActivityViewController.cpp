/*
 * Builds a share action sheet with copy, mail and cancel actions. Each action's handler runs
 * carryOut on the source's item and then reports to completionWithItemsHandler.
 */
#include "Platform/UI/ActivityViewController.h"

#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/UrlOpener.h"

#include <QUrlQuery>

namespace platform::ui {

namespace {

// Copying always reports success; mail reports whatever UrlOpener::open returns for the mailto
// link.
bool carryOut(ActivityViewController::ActivityType type, const QString& item) {
    if (type == ActivityViewController::ActivityType::CopyToPasteboard) {
        Pasteboard::setString(item);
        return true;
    }
    QUrl mail(QStringLiteral("mailto:"));
    QUrlQuery query;
    // The item becomes the body parameter of a mailto URL with no recipient.
    query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(item)));
    mail.setQuery(query);
    return UrlOpener::open(mail, UrlOpener::Origin::Program);
}

} // namespace

ActivityViewController::ActivityViewController(std::shared_ptr<ItemSource> itemSource)
    : AlertController(itemSource ? itemSource->linkMetadataTitle() : std::nullopt, std::nullopt,
                      Style::ActionSheet),
      m_source(std::move(itemSource)) {
    // The handlers run after the sheet is gone, so they keep what they need themselves.
    const QPointer<ActivityViewController> self(this);
    // Each handler holds its own shared_ptr to the source, and a QPointer that turns null if the
    // controller is destroyed, so the completion is called only while the controller still exists.
    const auto pick = [this, self](std::optional<ActivityType> type) {
        std::shared_ptr<ItemSource> source = m_source;
        return [source, type, self] {
            // Cancel, which has no type, or a null source gives false without calling carryOut.
            const bool done = type && source && carryOut(*type, source->item(*type));
            if (self && self->completionWithItemsHandler)
                self->completionWithItemsHandler(type, done);
        };
    };
    addAction(
        {QStringLiteral("Sao chép"), AlertAction::Style::Default, pick(ActivityType::CopyToPasteboard)});
    addAction({QStringLiteral("Gửi email"), AlertAction::Style::Default, pick(ActivityType::Mail)});
    addAction({QStringLiteral("Huỷ"), AlertAction::Style::Cancel, pick(std::nullopt)});
}

} // namespace platform::ui
