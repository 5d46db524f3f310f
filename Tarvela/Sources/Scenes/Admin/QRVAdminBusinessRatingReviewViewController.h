#pragma once

#include "Managers/QRVReview.h"
#include "Scenes/Admin/QRVAdminContentReviewViewController.h"

#include <QString>

// The moderators' list of every review of the directory, the latest written first, 12 at a time, each with
// its status as a coloured dot. "Enable" publishes a review and "Disable" withdraws it (its listing's
// statistics are counted again); "Reject" changes nothing. A tap opens the reviewed listing's detail.
class QRVAdminBusinessRatingReviewViewController : public QRVAdminContentReviewViewController<QRVReview> {
    Q_OBJECT
public:
    static constexpr int kPageLimit = 12;
    static inline const QString kTitle = QStringLiteral("Business Rating Review");

    QRVAdminBusinessRatingReviewViewController();
    ~QRVAdminBusinessRatingReviewViewController() override;

    void setUpUIOnViewDidLoad() override;

    const RecordList& reviewList() const { return contentList(); }

protected:
    void readPage(const QRVCloudRecordProtocol* after, int limit, PageCompletion completion) override;
    void writeStatus(const std::shared_ptr<QRVReview>& record, WriteCompletion completion) override;
    std::any rowFor(std::size_t index) override;
    std::shared_ptr<QRVReview> recordOfRow(const std::any& value) override;
    std::unique_ptr<platform::ui::TableViewCell> cellForRecordRow(platform::ui::TableView* table,
                                                                  const std::any& value) override;
    void didSelectRecord(const std::shared_ptr<QRVReview>& record) override;
};
