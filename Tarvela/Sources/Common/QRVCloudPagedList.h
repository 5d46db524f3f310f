#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// What a screen that pages through a cloud list keeps and how it takes a page in: three flags, the page size
// and the last record received as the cursor of the next page. A page is full when it holds the page size:
// another may follow. A failed read arrives as no page and ends the paging like an empty one; a failed first
// page is also kept with its reason, so that the list can say it was not read.
template <typename Record, typename Cursor = Record> class QRVCloudPagedList {
public:
    // A page answer has arrived since the last start from the first page.
    bool isDidLoadData = false;
    // A page request is under way.
    bool isLoadingData = false;
    // The last page was full.
    bool isCanLoadMoreData = false;
    std::shared_ptr<Cursor> lastFetchedDocument;
    int limit = 8;
    // Why the first page was not read (empty when no reason was given); none once a first page is asked for
    // again.
    std::optional<QString> firstPageFailure;

protected:
    ~QRVCloudPagedList() = default;

    // Back to nothing loaded, before asking for a first page.
    void resetPaging() {
        isDidLoadData = false;
        isLoadingData = false;
        isCanLoadMoreData = false;
        lastFetchedDocument = nullptr;
        firstPageFailure.reset();
    }

    // The page answer into the list: a first page replaces what the list held, a later one follows it.
    void receivePage(std::vector<std::shared_ptr<Record>>& list,
                     const std::optional<std::vector<std::shared_ptr<Record>>>& page) {
        if (!lastFetchedDocument)
            list.clear();
        isCanLoadMoreData = false;
        if (page && !page->empty()) {
            list.insert(list.end(), page->begin(), page->end());
            lastFetchedDocument = page->back();
            isCanLoadMoreData = int(page->size()) >= limit;
        }
        isDidLoadData = true;
        isLoadingData = false;
    }

    // A read that failed for that reason.
    void receiveFailure(std::vector<std::shared_ptr<Record>>& list, const QString& reason) {
        if (!lastFetchedDocument)
            firstPageFailure = reason;
        receivePage(list, std::nullopt);
    }

    // Whether showing the trailing spinner row should ask for the next page.
    bool shouldLoadNextPage() const { return isDidLoadData && !isLoadingData && isCanLoadMoreData; }
};
