#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Common/QRVGUIManager.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardHotToolsV1TableViewCellDelegate.h"

#include <QPointer>
#include <QString>

#include <any>
#include <memory>
#include <optional>
#include <vector>

class QRVLearningDashboardCounter;
class QRVLearningDashboardItem;
class QRVLearningSummaryDashboardItem;
class QRVPromotionAdHeaderBannerCollectionTableViewCell;

// The first tab: for the licence being learned, the shortcuts card, the study progress with the readiness
// score, the house promotions, then the critical questions and one row per topic. Rows open the learning
// pager after an interstitial; the figures are counted again at every appearance. In the very first session
// the three-step guide opens once, and from the third session on a store review is asked for once.
class QRVLicenseLearningDashboardViewController
    : public QRVBaseTableViewController,
      public QRVFlowNavigationHandleable,
      public QRVLicenseLearningDashboardHotToolsV1TableViewCellDelegate {
    Q_OBJECT
public:
    using UsingMode = QRVGUIManager::QuestionLearningUsingMode;

    static inline const QString kAppName = QStringLiteral("Feldane");
    static inline const QString kNoBookmarkTitle = QStringLiteral("Bạn chưa có câu hỏi nào đã lưu!");
    static inline const QString kNoWrongQuestionTitle = QStringLiteral("Bạn chưa có câu sai nào!");
    static inline const QString kNoWrongQuestionMessage = QStringLiteral("👍👍👍");
    // The maker's page on the social network, and its other application in the store.
    static inline const QString kFacebookPageID = QStringLiteral("tarvela.app");
    static inline const QString kOtherApplicationStoreID = QStringLiteral("6470215871");
    static constexpr int kQuestionNumWillLearn = 1000;
    // Seconds from the first appearance of the first session to the three-step guide.
    static constexpr double show3BuocOnThiDelay = 2.0;

    explicit QRVLicenseLearningDashboardViewController(QObject* parent = nullptr);
    ~QRVLicenseLearningDashboardViewController() override;

    // One section of QRVCellHelperLicenseDashboard and QRVCellHelperGeneral rows.
    const std::vector<std::any>& tableViewData() const { return m_tableViewData; }
    const std::shared_ptr<QRVLearningSummaryDashboardItem>& dashboardPracticeSummary() const {
        return _dashboardPracticeSummary;
    }
    const std::shared_ptr<QRVLearningDashboardItem>& dashboardItemSpecial() const {
        return _dashboardItemSpecial;
    }
    const std::vector<std::shared_ptr<QRVLearningDashboardItem>>& dashboardItems() const {
        return _dashboardItems;
    }
    QRVPromotionAdHeaderBannerCollectionTableViewCell* promotionAdHeaderCell() const;

    void closeDashboard();
    void openLicenseSettings();
    // Counts the stored licence again and redisplays; without a licence or a question bank nothing changes.
    void reloadDashboardData();
    // The dashboard's interstitial first; the pager opens in its completion while this screen exists.
    void showInterstitialThenLearning(std::optional<UsingMode> usingMode,
                                      std::optional<QRVLicenseType> license,
                                      std::optional<QRVQuestionType> questionType);
    void openQuestionLearning(std::optional<UsingMode> usingMode, std::optional<QRVLicenseType> license,
                              std::optional<QRVQuestionType> questionType);

    void btnBackTouchUpInside();
    void btnSettingTouchInside();

    // The shortcuts card.
    void hotToolsDidTapTakeExam() override;
    void hotToolsDidTapSavedQuestions() override;
    void hotToolsDidTapWrongQuestions() override;
    void hotToolsDidTapMostFailedQuestions() override;
    void hotToolsDidTapExamTips() override;
    void hotToolsDidTapPracticalTestGuide() override;
    void hotToolsDidTapRoadSigns() override;
    void hotToolsDidTapSendFeedback() override;
    void hotToolsDidTapOtherApplication() override;

    void setUpInstancesOnViewDidLoad() override {}
    void setUpUIOnViewDidLoad() override;
    void setUpUIOnViewWillAppear() override {}
    void setUpHeaderFooterBarsStatus() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;

    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override { return 1; }
    int qk_numberOfRowsInSection(int section) override;
    qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                            const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override;
    void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                  const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void updateNavigationTitle();
    void show3BuocOnThiIfFirstSession();
    void requestAppReviewIfDue();
    void presentAlert(const QString& title, const std::optional<QString>& message);

    std::vector<std::any> m_tableViewData;
    std::shared_ptr<QRVLearningSummaryDashboardItem> _dashboardPracticeSummary;
    std::shared_ptr<QRVLearningDashboardItem> _dashboardItemSpecial;
    std::vector<std::shared_ptr<QRVLearningDashboardItem>> _dashboardItems;
    // The table owns its cells; the one carousel goes back to the table's queue and is taken again from
    // there.
    QPointer<QRVPromotionAdHeaderBannerCollectionTableViewCell> _curPromotionAdHeaderCell;
    bool _isDidProcessShow3BuocOnThi = false;
    std::unique_ptr<QRVLearningDashboardCounter> m_counter;
};
