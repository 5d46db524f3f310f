#pragma once

#include "CustomUI/Cell/QRVBaseTableViewController.h"
#include "Platform/UI/GestureRecognizer.h"

#include <QString>
#include <QUrl>

#include <any>
#include <optional>
#include <vector>

namespace platform::ui {
class LongPressGestureRecognizer;
}

// The third tab: a menu of the study helpers (fine look-up, three-step guide), sharing and feedback, the
// maker's pages, the account rows (sign in, or request deletion and sign out), the administrators' entry and
// the installed version. The rows follow the account service's state and are rebuilt on every appearance.
// A long press opens a diagnostics alert behind a code.
class QRVAboutViewController : public QRVBaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kSignOutTitle = QStringLiteral("Bạn có muốn đăng xuất ngay bây giờ?");
    static inline const QString kSignOutSucceeded = QStringLiteral("Đăng xuất thành công");
    static inline const QString kDeleteTitle = QStringLiteral("Bạn muốn yêu cầu xoá tài khoản?");
    static inline const QString kDeleteMessage =
        QStringLiteral("Tất cả dữ liệu tài khoản và dữ liệu được liên kết với tài khoản sẽ được xoá khỏi hệ "
                       "thống. Việc xoá dữ liệu sẽ được thực hiện trong một đến hai ngày làm việc.");
    static inline const QString kDeleteSucceeded = QStringLiteral("Gửi yêu cầu thành công");
    static inline const QString kFailed = QStringLiteral("Đã có lỗi xảy ra, vui lòng thử lại");

    explicit QRVAboutViewController(QObject* parent = nullptr);
    ~QRVAboutViewController() override;

    // Sections of QRVCellHelperGeneral (large) and QRVCellHelperSettingScense (small) rows.
    const std::vector<std::vector<std::any>>& tableViewData() const { return m_tableViewData; }

    // A page of the maker's web site.
    static QUrl makerWebPage(const QString& path);
    // The installed version as a person reads it; none when the app has no version.
    static std::optional<QString> shortVersionString();
    // The licence class and the two push tokens, one a line, each only when there is one.
    static QString diagnosticsText();

    void setUpInstancesOnViewDidLoad() override {}
    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    void setUpUIOnViewWillAppear() override {}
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
    // The last section carries the version.
    QString titleForHeader(platform::ui::TableView* tableView, int section) override;
    // Sections without a title still stand apart, as grouped menus do.
    qreal heightForHeader(platform::ui::TableView* tableView, int section) override;

    // Acts only when the press begins.
    void handleLongTapGesture(platform::ui::GestureRecognizer::State state);
    // The notification list, pushed (the bar's "Thông báo" button).
    void btnNotificationTouchUpInside();
    void btnEmailContactTouchUpInside();

protected:
    void viewWillAppear(bool animated) override;

private:
    void share(platform::ui::TableViewCell* cell);
    void presentSignOutConfirmation();
    void presentDeletionConfirmation();
    void presentDiagnosticsAlert();
    void signOut();
    void requestAccountDeletion();
    void openAdsExplanation();
    void openFeedbackForm();
    void openAdminMaster();

    std::vector<std::vector<std::any>> m_tableViewData;
};
