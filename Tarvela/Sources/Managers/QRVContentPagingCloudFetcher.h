#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QRVCloudRecordProtocol;
class QRVContentPagingCloudFetcherDelegate;

// Pages through the published in-app notifications for one list: it reads a page, hands it to its delegate
// and keeps the last record as the cursor of the next. Only one read runs at a time. A failed read leaves the
// fetcher idle and unloaded, so that the list can offer to try again. Main thread only.
class QRVContentPagingCloudFetcher : public QObject {
    Q_OBJECT
public:
    explicit QRVContentPagingCloudFetcher(QObject* parent = nullptr);
    ~QRVContentPagingCloudFetcher() override;

    // Null once the delegate has gone; the delegate must be a QObject.
    QRVContentPagingCloudFetcherDelegate* delegate() const;
    void setDelegate(QRVContentPagingCloudFetcherDelegate* delegate);

    // The last record of the last page received.
    std::shared_ptr<QRVCloudRecordProtocol> curCursor;
    int pageLimit = 20;
    // A page has arrived since the last refresh.
    bool isDidLoadData = false;
    bool isLoadingData = false;
    // The last page was full, so more may follow.
    bool isCanLoadMoreData = true;

    // Starts reading the first page again; nothing while a read runs or without a delegate.
    void refreshItemsList();

private:
    QRVContentPagingCloudFetcherDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
};
