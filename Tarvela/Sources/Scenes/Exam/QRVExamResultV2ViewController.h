#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"

#include <QList>

#include <any>
#include <array>
#include <memory>
#include <vector>

class QRVExamResult;
class QRVQuestion;
namespace platform::ads {
class BannerView;
}
namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// One graded mock-exam attempt: pass or fail with the reason, the counts as four filters, and the questions
// of the chosen filter; a tapped question opens the learning pager over the whole attempt to review it.
// Right after a passed attempt it may ask for the store review; a result read from history offers a retake.
class QRVExamResultV2ViewController : public QRVBaseTableViewController, public QRVFlowNavigationHandleable {
    Q_OBJECT
public:
    enum class SegmentState : int {
        allQuestion = 0,
        correctQuestion = 1,
        failQuestion = 2,
        notSubmitQuestion = 3
    };

    explicit QRVExamResultV2ViewController(QObject* parent = nullptr);
    ~QRVExamResultV2ViewController() override;

    // Set by the opener before the screen loads.
    std::shared_ptr<QRVExamResult> examResult;
    // Asks for the store review on the first appearance.
    bool isShouldShowUserRating = false;

    SegmentState segmentState() const { return m_segmentState; }
    // QRVCellHelperLearningScense question rows.
    const std::vector<std::any>& tableViewData() const { return m_tableViewData; }

    platform::ui::Label* lblExamResult() const { return m_lblExamResult; }
    platform::ui::Label* lblResultExplanation() const { return m_lblResultExplanation; }
    QWidget* viewSegmentContainer() const { return m_viewSegmentContainer; }
    // By SegmentState.
    QWidget* segmentView(SegmentState state) const { return m_segmentViews[std::size_t(state)]; }
    platform::ui::Label* segmentLabel(SegmentState state) const {
        return m_segmentLabels[std::size_t(state)];
    }
    platform::ui::Button* segmentButton(SegmentState state) const {
        return m_segmentButtons[std::size_t(state)];
    }
    // The retake button in the navigation bar; null for a freshly graded result.
    platform::ui::Button* btnRetakeExam() const { return m_btnRetakeExam; }
    QWidget* adBannerContainerView() const { return m_adBannerContainerView; }

    virtual void setUpBannerAd();
    void btnBackTouchUpInside();
    // The sender's tag is the filter (0 to 3); any other tag does nothing.
    void btnSegmentTouchUpInside(int tag);
    void btnRetakeExamTouchUpInside();
    virtual void updateResultHeader();
    // The result's questions that the filter keeps, in exam order.
    virtual std::vector<std::shared_ptr<QRVQuestion>> filteredQuestions() const;

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    void setUpUIOnViewWillAppear() override;
    bool shouldReceivePopBackGesture() override { return false; }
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
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<QRVQuestion> questionAt(const platform::ui::IndexPath& indexPath) const;
    // The position in the whole attempt; -1 when the question is not in it.
    int positionOf(const QRVQuestion* question) const;
    void showExamTaking();

    SegmentState m_segmentState = SegmentState::allQuestion;
    std::vector<std::any> m_tableViewData;
    platform::ui::Label* m_lblExamResult = nullptr;
    platform::ui::Label* m_lblResultExplanation = nullptr;
    QWidget* m_viewSegmentContainer = nullptr;
    std::array<QWidget*, 4> m_segmentViews{};
    std::array<platform::ui::Label*, 4> m_segmentLabels{};
    std::array<platform::ui::Button*, 4> m_segmentButtons{};
    platform::ui::Button* m_btnRetakeExam = nullptr;
    QWidget* m_adBannerContainerView = nullptr;
    platform::ads::BannerView* m_adBannerView = nullptr;
};
