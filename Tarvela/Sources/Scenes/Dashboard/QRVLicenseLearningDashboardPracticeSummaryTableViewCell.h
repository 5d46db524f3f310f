#pragma once

#include "CustomUI/Cell/QRVBubbleCardTableViewCell.h"

#include <memory>

class QRVDashboardProgressView;
class QRVLearningSummaryDashboardItem;

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// The study progress of the licence: learned questions and finished exams with their verdicts, the progress
// bar, and the readiness score "Chỉ số an toàn" with a button that explains it.
class QRVLicenseLearningDashboardPracticeSummaryTableViewCell : public QRVBubbleCardTableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 108;
    static inline const QString kPassPredictionTitle = QStringLiteral("Chỉ số an toàn");
    static inline const QString kAskInfosTitle = QStringLiteral("\"Chỉ số an toàn\" là gì?");
    static inline const QString kAskInfosMessage = QStringLiteral(
        "Đây là chỉ số đánh giá tổng quát quá trình ôn thi của bạn có tốt hay không, chỉ số càng cao thì "
        "càng "
        "an toàn.\nTỷ lệ phần trăm được tính toán dựa trên dữ liệu lịch sử ôn tập và làm bài thi thử của "
        "bạn.\n\nTừ 0% - 49%: Nguy hiểm\nTừ 50% - 79%: Cảnh báo\nTừ 80% trở lên: An toàn\n\nFeldane chúc bạn "
        "ôn tập và có kết quả thi thật tốt.\u2618\uFE0F");

    QRVLicenseLearningDashboardPracticeSummaryTableViewCell();
    ~QRVLicenseLearningDashboardPracticeSummaryTableViewCell() override;

    platform::ui::Label* lblTitle = nullptr;
    platform::ui::Label* lblTotalQuestion = nullptr;
    platform::ui::Label* lblTotalExam = nullptr;
    platform::ui::Label* lblQuestionStatus = nullptr;
    platform::ui::Label* lblExamStatus = nullptr;
    QRVDashboardProgressView* viewProgress = nullptr;
    platform::ui::Label* lblPassPredictionTitle = nullptr;
    platform::ui::Label* lblPassPredictionDetail = nullptr;
    platform::ui::Button* btnPassPredictionButton = nullptr;

    // The screen's item, held weakly.
    std::weak_ptr<QRVLearningSummaryDashboardItem> summaryInfo;

    void reloadCellContent() override;
    // The explanation of the score, on the top-most screen.
    void btnAskInfosTouchUpInside();

    static qreal cellHeight(const std::any&) { return kHeight; }
    // Learned share x 0.6 + finished-exam share x 0.4; never below 0, not capped at 1.
    static double studyProgress(const QRVLearningSummaryDashboardItem& item);
    // The readiness score, a whole percent 0 to 100, rounded half up from the exact weighted shares.
    static int readinessScore(const QRVLearningSummaryDashboardItem& item);
};
