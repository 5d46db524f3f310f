#pragma once

#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVCloudPagedList.h"
#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "Data/QRVContentEnableStatus.h"
#include "Managers/QRVCloudRecordProtocol.h"
#include "Managers/QRVDataProviderManager.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "QKKit/Base/QKTableScreenView.h"
#include "QKKit/Base/QKTableViewCell.h"
#include "QKKit/Base/QKViewController.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "Scenes/Admin/QRVAdminContentReviewAdapterDelegate.h"
#include "Scenes/Admin/QRVAdminContentReviewTableViewAdapter.h"
#include "Scenes/Admin/QRVAdminFailedAlert.h"
#include "Scenes/Admin/QRVAdminFailedRow.h"

#include <QPointer>
#include <QVBoxLayout>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What the moderation lists of promotions, listings and reviews share: every record of the kind, a page at a
// time in the order of the read, the next page asked for when the trailing spinner row comes into view, and
// the administrators' row actions of QRVAdminContentReviewTableViewAdapter. "Enable" and "Disable" write that
// status of the swiped row's record, which the row shows at once; "Reject" writes nothing unless the kind
// says otherwise. A write the service refuses or that fails puts the record's earlier status back and shows
// "Failed" with the reason. A first page the service refuses or fails leaves the failed row with the reason
// in place of the list; a tap on it reads again. Each kind gives its read, its write, its rows and its cells.
template <typename Record>
class QRVAdminContentReviewViewController : public QKViewController,
                                            public QRVFlowNavigationHandleable,
                                            public QRVAdminContentReviewAdapterDelegate,
                                            public QRVCloudPagedList<Record, QRVCloudRecordProtocol> {
public:
    using RecordList = std::vector<std::shared_ptr<Record>>;
    using PageCompletion = QRVDataProviderManager::ModerationListCompletion<Record>;
    using WriteCompletion = QRVDataProviderManager::StatusWriteCompletion<Record>;
    static constexpr qreal kEstimatedRowHeight = 80;

    ~QRVAdminContentReviewViewController() override = default;

    // One value per row: the kind's record rows, QRVCellHelperGeneral::indicatorLoading and
    // QRVCellHelperGeneral::loadFailed.
    std::vector<std::any> tableViewData;
    QPointer<platform::ui::TableView> tableView;
    std::unique_ptr<QRVAdminContentReviewTableViewAdapter> tableViewAdapter =
        std::make_unique<QRVAdminContentReviewTableViewAdapter>();

    // The records read so far, in the order of the read.
    const RecordList& contentList() const { return m_contentList; }

    void setUpInstancesOnViewDidLoad() override { tableViewAdapter->setUp(*tableView, this); }

    void setUpHeaderFooterBarsStatus() override {
        if (platform::ui::NavigationController* navigation = navigationController()) {
            navigation->setNavigationBarHidden(false, false);
            navigation->setHidesBarsOnSwipe(false);
        }
    }

    std::optional<platform::ui::Color> defaultBackgroundColor() override {
        return QKColorExtensions::qk_background();
    }

    // Reads the first page again, unless a read is under way.
    void refreshContentList() {
        if (this->isLoadingData)
            return;
        this->resetPaging();
        fetchPage();
    }

    // MARK: Table

    void qk_prepareTableViewData() override {
        tableViewData.clear();
        const auto spinner = QRVCellHelperGeneral(QRVCellHelperGeneral::indicatorLoading{});
        if (!this->isDidLoadData)
            tableViewData.emplace_back(spinner);
        else if (this->firstPageFailure)
            tableViewData.emplace_back(
                QRVCellHelperGeneral(QRVCellHelperGeneral::loadFailed{*this->firstPageFailure}));
        for (std::size_t i = 0; i < m_contentList.size(); ++i)
            tableViewData.push_back(rowFor(i));
        if (this->isDidLoadData && this->isCanLoadMoreData)
            tableViewData.emplace_back(spinner);
    }

    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override {
        if (indexPath.section != 0 || indexPath.row < 0 || std::size_t(indexPath.row) >= tableViewData.size())
            return {};
        return tableViewData[std::size_t(indexPath.row)];
    }

    int qk_numberOfSections() override { return 1; }
    int qk_numberOfRowsInSection(int) override { return int(tableViewData.size()); }

    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* table, const platform::ui::IndexPath& indexPath) override {
        const std::any value = qk_tableViewDataAt(indexPath);
        const auto* general = std::any_cast<QRVCellHelperGeneral>(&value);
        if (general && general->is<QRVCellHelperGeneral::indicatorLoading>()) {
            auto cell = QKTableViewCell::newCell<QRVIndicatorLoadingTableViewCell>(table);
            cell->indicatorLoading()->startAnimating();
            // Showing the trailing spinner is what asks for the next page.
            if (this->shouldLoadNextPage())
                fetchPage();
            return cell;
        }
        if (const auto failed = QRVAdminFailedRow::of(value))
            return QRVAdminFailedRow::cell(table, *failed);
        return cellForRecordRow(table, value);
    }

    void qk_didSelectRowAt(platform::ui::TableView*, const platform::ui::IndexPath& indexPath) override {
        const std::any value = qk_tableViewDataAt(indexPath);
        if (std::shared_ptr<Record> record = recordOfRow(value))
            didSelectRecord(record);
        else if (QRVAdminFailedRow::of(value))
            refreshContentList();
    }

    qreal qk_estimatedRowHeight(platform::ui::TableView*) override { return kEstimatedRowHeight; }

    // MARK: Row actions

    void enableContent(const platform::ui::IndexPath& indexPath) override {
        changeStatus(indexPath, QRVContentEnableStatus::enable);
    }
    void rejectContent(const platform::ui::IndexPath&) override {}
    void disableContent(const platform::ui::IndexPath& indexPath) override {
        changeStatus(indexPath, QRVContentEnableStatus::disable);
    }

protected:
    QRVAdminContentReviewViewController(int pageLimit, QString title) : m_title(std::move(title)) {
        this->limit = pageLimit;
    }

    // The kind's read of one page, after the cursor record when there is one.
    virtual void readPage(const QRVCloudRecordProtocol* after, int limit, PageCompletion completion) = 0;
    // The kind's write of the record's current status.
    virtual void writeStatus(const std::shared_ptr<Record>& record, WriteCompletion completion) = 0;
    // The row value of the record at that place of contentList().
    virtual std::any rowFor(std::size_t index) = 0;
    // The record a row value carries; none for the spinner row.
    virtual std::shared_ptr<Record> recordOfRow(const std::any& value) = 0;
    virtual std::unique_ptr<platform::ui::TableViewCell> cellForRecordRow(platform::ui::TableView* table,
                                                                          const std::any& value) = 0;
    virtual void didSelectRecord(const std::shared_ptr<Record>& record) {}

    std::unique_ptr<QWidget> loadView() override {
        return qk_tableScreenView(QKViewController::loadView(), tableView);
    }

    void viewDidLoad() override {
        QKViewController::viewDidLoad();
        setTitle(m_title);
        navigationItem()->setLargeTitleDisplayMode(
            platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    }

    void viewWillAppear(bool animated) override {
        QKViewController::viewWillAppear(animated);
        // Coming back from a detail keeps what was read.
        if (!this->isDidLoadData && !this->isLoadingData)
            refreshContentList();
    }

    // The record of the swiped row takes the status; the write goes out and the row shows the status at once.
    void changeStatus(const platform::ui::IndexPath& indexPath, QRVContentEnableStatus status) {
        const std::shared_ptr<Record> record = recordOfRow(qk_tableViewDataAt(indexPath));
        if (!record)
            return;
        const std::optional<QRVContentEnableStatus> previous = record->publishStatus;
        record->publishStatus = status;
        reloadRows();
        writeStatus(record, [screen = QPointer(this), record, previous,
                             status](bool success, auto, std::optional<platform::cloud::CloudError> error) {
            // A later action on the same record owns what it shows now.
            if (!success && record->publishStatus == status)
                record->publishStatus = previous;
            if (!screen)
                return;
            screen->reloadRows();
            if (!success)
                QRVAdminFailedAlert::present(screen, error);
        });
    }

    void reloadRows() {
        qk_prepareTableViewData();
        if (tableView)
            tableView->reloadData();
    }

private:
    void fetchPage() {
        this->isLoadingData = true;
        readPage(this->lastFetchedDocument.get(), this->limit,
                 [screen = QPointer(this)](bool success, std::optional<RecordList> page,
                                           std::optional<platform::cloud::CloudError> error) {
                     if (!screen)
                         return;
                     if (success)
                         screen->receivePage(screen->m_contentList, page);
                     else
                         screen->receiveFailure(screen->m_contentList,
                                                QRVAdminFailedAlert::readFailureReason(error));
                     screen->reloadRows();
                 });
    }

    QString m_title;
    RecordList m_contentList;
};
