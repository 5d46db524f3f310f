/*
 * Maps each scene source to the raw text it is stored and passed as, and maps a raw text back to
 * its source. Both directions search the one table below in order, so that table is the single
 * place where the pairs are written.
 */
#include "Common/QRVSceneSource.h"

namespace {

struct Entry {
    QRVSceneSource::Value value;
    const char* raw;
};

// Each value and each text appears once, so each lookup finds at most one match. A value left out
// of this table reads back as an empty raw text.
constexpr Entry kEntries[] = {
    {QRVSceneSource::tarvelaTopHeadBanner, "tarvelaTopHeadBanner"},
    {QRVSceneSource::offerArticleInContent, "offerActicleInContent"},
    {QRVSceneSource::offerArticleFooterAction, "offerActicleFooterAction"},
    {QRVSceneSource::notificationListing, "notiListing"},
    {QRVSceneSource::notificationPush, "notiPush"},
};

} // namespace

std::optional<QRVSceneSource> QRVSceneSource::fromRawValue(const QString& raw) {
    for (const Entry& entry : kEntries)
        if (raw == QLatin1String(entry.raw))
            return QRVSceneSource(entry.value);
    return std::nullopt;
}

QString QRVSceneSource::rawValue() const {
    for (const Entry& entry : kEntries)
        if (entry.value == m_value)
            return QString::fromLatin1(entry.raw);
    return {};
}
