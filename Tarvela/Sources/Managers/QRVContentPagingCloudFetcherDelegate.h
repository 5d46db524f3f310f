#pragma once

#include <memory>
#include <vector>

class QRVNotification;

// The list a QRVContentPagingCloudFetcher reads for. Implemented by a QObject, which the fetcher holds
// weakly.
class QRVContentPagingCloudFetcherDelegate {
public:
    virtual ~QRVContentPagingCloudFetcherDelegate() = default;

    // A page arrived: the first page replaces the list, a later one is appended; then the list redisplays.
    virtual void contentPagingCloudFetcherDidLoad(const std::vector<std::shared_ptr<QRVNotification>>& page,
                                                  bool isFirstPage) = 0;
    // The read failed; the fetcher is idle again and a refresh may try once more.
    virtual void contentPagingCloudFetcherDidFail() = 0;
};
