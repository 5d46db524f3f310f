/*
 * Reads the first page of published notifications for one list and reports it to a delegate, which
 * is held weakly through a QPointer to its QObject. refreshItemsList() clears the cursor and
 * flags, then asks QRVDataProviderManager for a page. On the answer it keeps the last record as
 * the cursor and records whether a full page leaves more to read.
 */
#include "Managers/QRVContentPagingCloudFetcher.h"

#include "Managers/QRVContentPagingCloudFetcherDelegate.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVNotification.h"

QRVContentPagingCloudFetcher::QRVContentPagingCloudFetcher(QObject* parent) : QObject(parent) {}

QRVContentPagingCloudFetcher::~QRVContentPagingCloudFetcher() = default;

QRVContentPagingCloudFetcherDelegate* QRVContentPagingCloudFetcher::delegate() const {
    return m_delegateObject ? m_delegate : nullptr;
}

void QRVContentPagingCloudFetcher::setDelegate(QRVContentPagingCloudFetcherDelegate* delegate) {
    // A delegate that is not a QObject is dropped, because its lifetime could not be tracked.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegate = m_delegateObject ? delegate : nullptr;
}

void QRVContentPagingCloudFetcher::refreshItemsList() {
    // Only one read runs at a time: a refresh during a read is ignored.
    if (isLoadingData)
        return;
    curCursor.reset();
    isDidLoadData = false;
    isLoadingData = false;
    isCanLoadMoreData = true;
    if (!delegate())
        return;
    isLoadingData = true;
    QRVDataProviderManager::getNotifications(
        nullptr, pageLimit, [self = QPointer(this)](bool success, auto notifications) {
            if (!self)
                return;
            QRVContentPagingCloudFetcherDelegate* delegate = self->delegate();
            if (!delegate)
                return;
            if (!success || !notifications) {
                // Idle again, so that the next appearance or a tap on the failure row reads once more.
                self->isLoadingData = false;
                delegate->contentPagingCloudFetcherDidFail();
                return;
            }
            // The cursor was cleared when the read began, so this page counts as the first unless
            // the cursor was set meanwhile.
            const bool isFirstPage = !self->curCursor;
            self->isCanLoadMoreData = false;
            if (!notifications->empty()) {
                self->curCursor = notifications->back();
                // A page of 20 against a limit of 20 leaves more possible. A page of 7 ends the
                // list. An empty page also ends it and keeps the old cursor.
                self->isCanLoadMoreData = int(notifications->size()) >= self->pageLimit;
            }
            self->isDidLoadData = true;
            self->isLoadingData = false;
            delegate->contentPagingCloudFetcherDidLoad(*notifications, isFirstPage);
        });
}
