#pragma once

// A page of the question pagers. The pagers ask the page in front for its neighbours' indices to build them,
// and give no page for an index outside their list.
class QRVQuestionPageIndexIntergrationProtocol {
public:
    virtual ~QRVQuestionPageIndexIntergrationProtocol() = default;

    virtual int pageIndex() const = 0;
    virtual void setPageIndex(int pageIndex) = 0;
    // pageIndex - 1; below 0 on the first page.
    virtual int previousPageIndex() const = 0;
    // pageIndex + 1; the list's count on the last page.
    virtual int nextPageIndex() const = 0;
};
