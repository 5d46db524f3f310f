#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVWeakDelegate.h"

#include <memory>

class QRVLicenseLearningDashboardHotToolsV1TableViewCellDelegate;

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// The shortcuts card at the top of the dashboard: four large tiles (mock exams, wrong answers, saved
// questions, the most-failed questions) with their counts, and a row of tools (exam tips, the practical-test
// guide, road signs, feedback, the maker's other application). Every press goes to the delegate.
class QRVLicenseLearningDashboardShortcutsTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 295;
    static inline const QString kTakeExamTitle = QStringLiteral("Thi thử");
    static inline const QString kWrongQuestionTitle = QStringLiteral("Câu sai");
    static inline const QString kSavedTitle = QStringLiteral("Câu đã lưu");
    static inline const QString kMostFailedTitle = QStringLiteral("Câu hay sai");
    static inline const QString kExamTipTitle = QStringLiteral("Mẹo thi");
    static inline const QString kPracticeTipTitle = QStringLiteral("Thi thực hành");
    static inline const QString kRoadSignTitle = QStringLiteral("Biển báo");
    static inline const QString kSendFeedbackTitle = QStringLiteral("Góp ý");
    static inline const QString kOtherApplicationTitle = QStringLiteral("Ứng dụng khác");

    QRVLicenseLearningDashboardShortcutsTableViewCell();
    ~QRVLicenseLearningDashboardShortcutsTableViewCell() override;

    // Held weakly.
    QRVLicenseLearningDashboardHotToolsV1TableViewCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRVLicenseLearningDashboardHotToolsV1TableViewCellDelegate* delegate) {
        m_delegate.reset(delegate);
    }

    QWidget* viewCardContainer = nullptr;
    QWidget* viewRoundedCornerContainer = nullptr;
    platform::ui::Label* lblExamSubtitle = nullptr;
    platform::ui::Label* lblWrongQuestion = nullptr;
    platform::ui::Label* lblBookmarkedQuestion = nullptr;
    platform::ui::Label* lblMostFailSubtitle = nullptr;

    platform::ui::Button* btnTakeExam = nullptr;
    platform::ui::Button* btnTakWrongQuestion = nullptr;
    platform::ui::Button* btnSaved = nullptr;
    platform::ui::Button* btnMostFailedQuestion = nullptr;
    platform::ui::Button* btnExamTip = nullptr;
    platform::ui::Button* btnPracticeTip = nullptr;
    platform::ui::Button* btnRoadSign = nullptr;
    platform::ui::Button* btnSendFeedback = nullptr;
    platform::ui::Button* btnOtherApplication = nullptr;

    // The counts of the stored licence; nothing changes without one.
    void reloadCellContent() override;

    void btnTakeExamTouchUpInside();
    void btnSavedTouchUpInside();
    void btnTakWrongQuestionTouchUpInside();
    void btnMostFailedQuestionTouchUpInside();
    void btnExamTipTouchUpInside();
    void btnPracticeTipTouchUpInside();
    void btnRoadSignTouchUpInside();
    void btnSendFeedbackTouchUpInside();
    void btnOtherApplicationTouchUpInside();

    static qreal cellHeight(const std::any&) { return kHeight; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    using Delegate = QRVLicenseLearningDashboardHotToolsV1TableViewCellDelegate;
    struct Spacing;
    void forward(void (Delegate::*operation)());
    // Tighter on a narrow cell, so that every tile's texts show whole.
    void applySpacing(bool compact);

    std::unique_ptr<Spacing> m_spacing;
    QRVWeakDelegate<QRVLicenseLearningDashboardHotToolsV1TableViewCellDelegate> m_delegate;
};
