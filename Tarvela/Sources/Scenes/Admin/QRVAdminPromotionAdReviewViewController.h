#pragma once

#include "Managers/QRVPromotionAd.h"
#include "Scenes/Admin/QRVAdminContentReviewViewController.h"

#include <QString>

// The moderators' list of every house promotion, 20 at a time, enabled ones first ("publishStatus"
// ascending). "Enable" and "Disable" write that status; "Reject" changes nothing. Shown in the dark look.
class QRVAdminPromotionAdReviewViewController : public QRVAdminContentReviewViewController<QRVPromotionAd> {
    Q_OBJECT
public:
    static constexpr int kPageLimit = 20;
    static inline const QString kTitle = QStringLiteral("Promotion Ads Review");

    QRVAdminPromotionAdReviewViewController();
    ~QRVAdminPromotionAdReviewViewController() override;

    const RecordList& promotionList() const { return contentList(); }

protected:
    void readPage(const QRVCloudRecordProtocol* after, int limit, PageCompletion completion) override;
    void writeStatus(const std::shared_ptr<QRVPromotionAd>& record, WriteCompletion completion) override;
    std::any rowFor(std::size_t index) override;
    std::shared_ptr<QRVPromotionAd> recordOfRow(const std::any& value) override;
    std::unique_ptr<platform::ui::TableViewCell> cellForRecordRow(platform::ui::TableView* table,
                                                                  const std::any& value) override;
};
