/*
 * Builds and fills the summary card. The left column holds the title, the question and exam
 * totals, a study-progress bar, and lines for right/wrong answers and passed/failed exams. The
 * right column holds a readiness score with an info button. reloadCellContent reads the item held
 * in summaryInfo and fills the texts through totalText and statusText. It sets the bar from
 * studyProgress and the score from readinessScore, colouring the score by thresholds. The info
 * button presents an alert on the top-most view controller.
 */
#include "Scenes/Dashboard/QRVLicenseLearningDashboardPracticeSummaryTableViewCell.h"

#include "Common/QRVColor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"
#include "QKKit/Extensions/QKApplicationExtensions.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "Scenes/Dashboard/QRVDashboardProgressView.h"
#include "Scenes/Dashboard/QRVLearningSummaryDashboardItem.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using platform::ui::Label;

namespace {

constexpr qreal kBarScreenInset = 154;
constexpr qreal kBarCornerRadius = 4;
constexpr int kBarHeight = 8;
// Scores of 80 or more show green, 50 to 79 yellow, and anything lower red.
constexpr int kSafeScore = 80;
constexpr int kWarningScore = 50;

// The small round "i" that opens the explanation.
class InfoButton : public platform::ui::Button {
public:
    explicit InfoButton(QWidget* parent) : platform::ui::Button(parent) {
        setFixedSize(22, 22);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Chỉ số an toàn là gì?"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tint = QRVColor::appBlue().resolved(this);
        // The disc is inset 3 points so the 1.4-point ring stays inside the 22-point button.
        const QRectF disc = QRectF(rect()).adjusted(3, 3, -3, -3);
        p.setPen(QPen(tint, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc);
        p.setFont(QKFontExtensions::font_SystemBold(11));
        p.drawText(disc, Qt::AlignCenter, QStringLiteral("i"));
    }
};

Label* makeLabel(QWidget* parent, const QFont& font, const platform::ui::Color& color) {
    auto* label = new Label(parent);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

// "n" and " word" when n >= 1, then "   m" and " other" when m >= 1; a single blank when both are missing.
QString statusText(qint64 good, const QString& goodWord, qint64 bad, const QString& badWord) {
    QString text;
    if (good >= 1)
        text = QString::number(good) + goodWord;
    if (bad >= 1)
        text += QStringLiteral("   ") + QString::number(bad) + badWord;
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// "part/" when part >= 1, then the whole and the word.
QString totalText(qint64 part, qint64 whole, const QString& word) {
    // totalText(0, 600, " câu") gives "600 câu", and totalText(45, 600, " câu") gives "45/600
    // câu".
    return (part >= 1 ? QString::number(part) + QLatin1Char('/') : QString()) + QString::number(whole) + word;
}

} // namespace

QRVLicenseLearningDashboardPracticeSummaryTableViewCell::
    QRVLicenseLearningDashboardPracticeSummaryTableViewCell() {
    QWidget* card = viewRoundedCornerContainer();
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 6, 8);
    row->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    lblTitle = makeLabel(card, QKFontExtensions::font_SystemBold(16), QKColorExtensions::qk_label());
    lblTitle->setText(QRVLearningSummaryDashboardItem::kTitle);
    left->addWidget(lblTitle);
    left->addSpacing(5);

    auto* totals = new QHBoxLayout;
    lblTotalQuestion =
        makeLabel(card, QKFontExtensions::font_SystemMedium(13), QKColorExtensions::qk_label());
    lblTotalExam = makeLabel(card, QKFontExtensions::font_SystemMedium(13), QKColorExtensions::qk_label());
    lblTotalExam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(lblTotalQuestion, 1);
    totals->addWidget(lblTotalExam, 1);
    left->addLayout(totals);
    left->addSpacing(5);

    viewProgress = new QRVDashboardProgressView(card);
    viewProgress->setFixedHeight(kBarHeight);
    // This bar's track is screen width minus 154, narrower than the topic cards' bar because the
    // score column sits beside it.
    viewProgress->setProgressSizeWidth(QKDeviceExtensions::screenSize().width() - kBarScreenInset);
    QKViewExtensions::makeRoundCorner(viewProgress, kBarCornerRadius);
    viewProgress->setTintColor(QRVColor::appBlue());
    left->addWidget(viewProgress);
    left->addSpacing(5);

    auto* statuses = new QHBoxLayout;
    lblQuestionStatus =
        makeLabel(card, QKFontExtensions::font_SystemRegular(12), QKColorExtensions::qk_labelSecondary());
    lblExamStatus =
        makeLabel(card, QKFontExtensions::font_SystemRegular(12), QKColorExtensions::qk_labelSecondary());
    lblExamStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statuses->addWidget(lblQuestionStatus, 1);
    statuses->addWidget(lblExamStatus, 1);
    left->addLayout(statuses);
    left->addStretch();
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    lblPassPredictionTitle =
        makeLabel(card, QKFontExtensions::font_SystemSemiBold(11), QKColorExtensions::qk_labelSecondary());
    lblPassPredictionTitle->setText(kPassPredictionTitle);
    lblPassPredictionTitle->setAlignment(Qt::AlignCenter);
    right->addWidget(lblPassPredictionTitle);
    auto* score = new QHBoxLayout;
    score->setSpacing(0);
    lblPassPredictionDetail = makeLabel(card, QKFontExtensions::font_SystemBold(26), QRVColor::appBlue());
    lblPassPredictionDetail->setAlignment(Qt::AlignCenter);
    btnPassPredictionButton = new InfoButton(card);
    // A tap on the "i" opens the explanation alert.
    connect(btnPassPredictionButton, &platform::ui::Button::touchUpInside, this,
            &QRVLicenseLearningDashboardPracticeSummaryTableViewCell::btnAskInfosTouchUpInside);
    score->addWidget(lblPassPredictionDetail, 1);
    score->addWidget(btnPassPredictionButton, 0, Qt::AlignTop);
    right->addLayout(score, 1);
    // The score column takes the spare width with stretch 1; the left column gets only its own
    // size.
    row->addLayout(right, 1);
}

QRVLicenseLearningDashboardPracticeSummaryTableViewCell::
    ~QRVLicenseLearningDashboardPracticeSummaryTableViewCell() = default;

double QRVLicenseLearningDashboardPracticeSummaryTableViewCell::studyProgress(
    const QRVLearningSummaryDashboardItem& item) {
    double progress = 0;
    if (item.questionCount >= 1)
        progress += double(item.learnedCount) / double(item.questionCount) * 0.6;
    if (item.examCount >= 1)
        progress += double(item.examFinishCount) / double(item.examCount) * 0.4;
    return qMax(0.0, progress);
}

int QRVLicenseLearningDashboardPracticeSummaryTableViewCell::readinessScore(
    const QRVLearningSummaryDashboardItem& item) {
    // Ten times the score's fraction is the sum of the shares weighted 1, 1, 5 and 3; summed as one exact
    // fraction so that a score ending in .5 rounds up whatever the counts.
    struct Share {
        // 128-bit fields keep the cross-multiplied products of up to four 64-bit counts from
        // overflowing.
        __int128 numerator;
        __int128 denominator;
        int weight;
    };
    const qint64 learned = item.learnedCount;
    const qint64 finished = item.examFinishCount;
    std::vector<Share> shares;
    // Each share enters only when its total is at least 1, so empty totals never divide.
    if (item.questionCount >= 1)
        shares.push_back({learned, item.questionCount, 1});
    if (item.examCount >= 1)
        shares.push_back({finished, item.examCount, 1});
    if (learned >= 1)
        shares.push_back({learned - item.wrongCount, learned, 5});
    if (finished >= 1)
        shares.push_back({finished - item.examFailedCount, finished, 3});
    __int128 numerator = 0;
    __int128 denominator = 1;
    for (const Share& share : shares) {
        // Adds weight × n/d to the running N/D as N = N·d + w·n·D, D = D·d. With 40 of 100 learned
        // and 10 wrong, the shares are 40/100 (weight 1) and 30/40 (weight 5), which give N =
        // 16600 and D = 4000, that is 41.5%.
        numerator = numerator * share.denominator + share.weight * share.numerator * denominator;
        denominator *= share.denominator;
    }
    // A sum that is not positive gives 0, for example when wrong answers equal or outnumber
    // learned ones.
    if (numerator <= 0)
        return 0;
    // percent = 10 x numerator / denominator, capped at 100, halves up.
    if (10 * numerator >= 100 * denominator)
        return 100;
    // (20N + D) / 2D is the floor of 10N/D + 1/2, so the 41.5 above becomes 336000 / 8000 = 42.
    return int((20 * numerator + denominator) / (2 * denominator));
}

void QRVLicenseLearningDashboardPracticeSummaryTableViewCell::reloadCellContent() {
    QRVBubbleCardTableViewCell::reloadCellContent();
    const std::shared_ptr<QRVLearningSummaryDashboardItem> info = summaryInfo.lock();
    if (!info)
        return;
    const qint64 learned = info->learnedCount;
    const qint64 wrong = info->wrongCount;
    const qint64 finished = info->examFinishCount;
    const qint64 failed = info->examFailedCount;

    lblTotalQuestion->setText(totalText(learned, info->questionCount, QStringLiteral(" câu")));
    lblTotalExam->setText(totalText(finished, info->examCount, QStringLiteral(" đề thi")));
    lblQuestionStatus->setText(
        statusText(learned - wrong, QStringLiteral(" đúng"), wrong, QStringLiteral(" sai")));
    lblExamStatus->setText(
        statusText(finished - failed, QStringLiteral(" đạt"), failed, QStringLiteral(" rớt")));
    viewProgress->setProgress(studyProgress(*info));

    // With nothing learned and no exam finished, "..." shows instead of a 0% score, in the default
    // blue.
    if (learned == 0 && finished == 0) {
        lblPassPredictionDetail->setText(QStringLiteral("..."));
        lblPassPredictionDetail->setTextColor(QRVColor::appBlue());
        return;
    }
    const int score = readinessScore(*info);
    lblPassPredictionDetail->setText(QString::number(score) + QLatin1Char('%'));
    // The colour is set on every reload, so a reused cell does not keep an earlier score's colour.
    lblPassPredictionDetail->setTextColor(score >= kSafeScore      ? QRVColor::appGreen()
                                          : score >= kWarningScore ? QRVColor::appYellow()
                                                                   : QRVColor::appRed());
}

void QRVLicenseLearningDashboardPracticeSummaryTableViewCell::btnAskInfosTouchUpInside() {
    platform::ui::ViewController* top = QKApplicationExtensions::topMostViewController();
    // Without a view controller on top, the tap does nothing.
    if (!top)
        return;
    // The alert has one OK button and is presented animated.
    top->present(
        QKGUIManager::alert_v2(kAskInfosTitle, kAskInfosMessage, {{QStringLiteral("OK"), QString()}}, {}),
        true);
}
