#pragma once

#include "Managers/QRVBusiness.h"
#include "Scenes/Admin/QRVAdminContentReviewViewController.h"

#include <QString>

// The moderators' list of every listing of the directory, whatever its status, newest first, 12 at a time,
// each row with its status as a coloured dot. "Enable" publishes a listing, "Reject" and "Disable" take it
// out of the directory; a tap opens its detail.
class QRVAdminBusinessReviewViewController : public QRVAdminContentReviewViewController<QRVBusiness> {
    Q_OBJECT
public:
    static constexpr int kPageLimit = 12;
    static inline const QString kTitle = QStringLiteral("Business Review");

    QRVAdminBusinessReviewViewController();
    ~QRVAdminBusinessReviewViewController() override;

    void setUpUIOnViewDidLoad() override;

    const RecordList& businessList() const { return contentList(); }

    void rejectContent(const platform::ui::IndexPath& indexPath) override;

    // Pushes the listing's detail on the screen's navigation stack.
    static void showBusinessDetail(const std::shared_ptr<QRVBusiness>& business,
                                   platform::ui::ViewController* from);

protected:
    void readPage(const QRVCloudRecordProtocol* after, int limit, PageCompletion completion) override;
    void writeStatus(const std::shared_ptr<QRVBusiness>& record, WriteCompletion completion) override;
    std::any rowFor(std::size_t index) override;
    std::shared_ptr<QRVBusiness> recordOfRow(const std::any& value) override;
    std::unique_ptr<platform::ui::TableViewCell> cellForRecordRow(platform::ui::TableView* table,
                                                                  const std::any& value) override;
    void didSelectRecord(const std::shared_ptr<QRVBusiness>& record) override;
};
