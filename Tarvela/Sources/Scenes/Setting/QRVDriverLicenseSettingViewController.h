#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"

#include <QString>

#include <any>
#include <optional>
#include <vector>

// The learner's study settings in one grouped table: the licence class (opens the licence picker), the
// grading mode of mock exams, the interface style, haptics, clearing the learning history, and the way to the
// platform's page of the app (notifications, tracking). Every change is stored at once; the rows are rebuilt
// on every appearance.
class QRVDriverLicenseSettingViewController : public QRVBaseTableViewController,
                                              public QRVFlowNavigationHandleable {
    Q_OBJECT
public:
    static inline const QString kClearDataTitle = QStringLiteral("Bạn muốn xoá toàn bộ dữ liệu lịch sử?");
    static inline const QString kClearDataMessage =
        QStringLiteral("Tất cả dữ liệu lịch sử ôn tập và làm bài thi của bạn sẽ được xoá.\n"
                       "Thao tác này không thể hoàn tác!");
    static inline const QString kClearDataSucceeded = QStringLiteral("Xoá dữ liệu thành công");
    static inline const QString kClearDataFailed = QStringLiteral("Đã có lỗi xảy ra, vui lòng thử lại sau.");
    // The last section: the row to the platform's page of the app, where notifications and tracking are chosen.
    static inline const QString kAppSettingsHeader = QStringLiteral("Quyền của ứng dụng");
    static inline const QString kAppSettingsFooter = QStringLiteral(
        "Mở trang cài đặt của hệ thống để cho phép hoặc tắt thông báo và tính năng 'theo dõi'.");

    explicit QRVDriverLicenseSettingViewController(QObject* parent = nullptr);
    ~QRVDriverLicenseSettingViewController() override;

    // Sections of QRVCellHelperSettingScense rows, with their header and footer titles by section.
    const std::vector<std::vector<std::any>>& tableViewData() const { return m_tableViewData; }
    const std::vector<std::optional<QString>>& tableViewHeaderTitles() const {
        return m_tableViewHeaderTitles;
    }
    const std::vector<std::optional<QString>>& tableViewFooterTitles() const {
        return m_tableViewFooterTitles;
    }

    void btnBackTouchUpInside();
    // The settings interstitial first, then the confirmation, while this screen still exists.
    void requestClearData();
    void showClearDataConfirmation();

    void setUpInstancesOnViewDidLoad() override {}
    void setUpUIOnViewDidLoad() override;
    void setUpUIOnViewWillAppear() override {}
    void setUpHeaderFooterBarsStatus() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;

    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override;
    int qk_numberOfRowsInSection(int section) override;
    qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                            const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override;
    void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                  const platform::ui::IndexPath& indexPath) override;
    QString titleForHeader(platform::ui::TableView* tableView, int section) override;
    QString titleForFooter(platform::ui::TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void openLicensePicker();
    // The answer of the confirmation: "destroy" clears the history, "cancel" nothing.
    void handleClearDataAnswer(const QString& identify);

    std::vector<std::vector<std::any>> m_tableViewData;
    std::vector<std::optional<QString>> m_tableViewHeaderTitles;
    std::vector<std::optional<QString>> m_tableViewFooterTitles;
};
