/*
 * Builds an exam tile's card once: a two-line random-exam title, an index label, a verdict label
 * and a row of correct and fail counts, all hidden at first. reloadCellContent then shows one
 * face, chosen from the exam. The random exam gets its fixed title. A fixed exam whose stored
 * result can be rebuilt gets the verdict and counts. Any other exam gets "Đề" and its position.
 * The grid sets exam and examOrderNum before calling reloadCellContent, and the tile size comes
 * from the dashboard's grid geometry.
 */
#include "Scenes/Exam/QRVExamDashboardItemV2CollectionViewCell.h"

#include "Common/QRVColor.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "Scenes/Exam/QRVExamDashboardV2ViewController.h"
#include "Scenes/Exam/QRVExamResult.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::ui::Label;

namespace {

// Every label starts centred in the kit's label colour; callers that want another colour, like the
// random-exam lines, set it afterwards.
Label* makeLabel(QWidget* parent, const QString& name, const QFont& font) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setTextColor(QKColorExtensions::qk_label());
    return label;
}

// A count with its mark in front.
QWidget* makeCount(QWidget* parent, const QString& iconName, const platform::ui::Color& tint, Label* label) {
    // The label was created under another parent and is moved into this row, so the cell's member
    // pointer keeps naming the widget that is actually shown beside the icon.
    auto* count = new QWidget(parent);
    auto* row = new QHBoxLayout(count);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* icon = new QRVLearningImageView(count);
    icon->setImageNamed(iconName);
    icon->setTintColor(tint);
    icon->setFixedSize(16, 16);
    row->addWidget(icon);
    label->setParent(count);
    row->addWidget(label);
    return count;
}

} // namespace

// The card holds one vertical column; stretches at its top and bottom centre whichever face is
// visible.
QRVExamDashboardItemV2CollectionViewCell::QRVExamDashboardItemV2CollectionViewCell(
    const QString& reuseIdentifier, QWidget* parent)
    : QRVBubbleCardCollectionViewCell(reuseIdentifier, parent) {
    QWidget* card = viewRoundedCornerContainer();
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    column->addStretch(1);

    m_stackViewRandomExam = new QWidget(card);
    m_stackViewRandomExam->setObjectName(QStringLiteral("stackViewRandomExam"));
    auto* randomColumn = new QVBoxLayout(m_stackViewRandomExam);
    randomColumn->setContentsMargins(0, 0, 0, 0);
    randomColumn->setSpacing(2);
    Label* randomTitle = makeLabel(m_stackViewRandomExam, QStringLiteral("lblRandomExam"),
                                   QKFontExtensions::font_SystemBold(17));
    randomTitle->setText(QStringLiteral("Đề"));
    randomTitle->setTextColor(QRVColor::appBlue());
    Label* randomSubtitle = makeLabel(m_stackViewRandomExam, QStringLiteral("lblRandomExamSubtitle"),
                                      QKFontExtensions::font_SystemSemiBold(15));
    randomSubtitle->setText(QStringLiteral("ngẫu nhiên"));
    randomSubtitle->setTextColor(QRVColor::appBlue());
    randomColumn->addWidget(randomTitle);
    randomColumn->addWidget(randomSubtitle);
    column->addWidget(m_stackViewRandomExam);

    m_lblExamIndex =
        makeLabel(card, QStringLiteral("lblExamIndex"), QKFontExtensions::font_SystemSemiBold(20));
    column->addWidget(m_lblExamIndex);

    m_lblExamResult = makeLabel(card, QStringLiteral("lblExamResult"), QKFontExtensions::font_SystemBold(22));
    column->addWidget(m_lblExamResult);

    m_stackViewExamResultCount = new QWidget(card);
    m_stackViewExamResultCount->setObjectName(QStringLiteral("stackViewExamResultCount"));
    auto* counts = new QHBoxLayout(m_stackViewExamResultCount);
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setSpacing(8);
    m_lblExamResultCorrectCount =
        makeLabel(m_stackViewExamResultCount, QStringLiteral("lblExamResultCorrectCount"),
                  QKFontExtensions::font_SystemMedium(15));
    m_lblExamResultFailCount = makeLabel(m_stackViewExamResultCount, QStringLiteral("lblExamResultFailCount"),
                                         QKFontExtensions::font_SystemMedium(15));
    // Stretches on both sides keep the two counts centred horizontally.
    counts->addStretch(1);
    counts->addWidget(makeCount(m_stackViewExamResultCount, QStringLiteral("icon_option_rect_check"),
                                QRVColor::appGreen(), m_lblExamResultCorrectCount));
    counts->addWidget(makeCount(m_stackViewExamResultCount, QStringLiteral("icon_option_rect_cross"),
                                QRVColor::appRed(), m_lblExamResultFailCount));
    counts->addStretch(1);
    column->addWidget(m_stackViewExamResultCount);
    column->addStretch(1);

    // Nothing shows until reloadCellContent picks a face for an exam.
    m_lblExamIndex->hide();
    m_lblExamResult->hide();
    m_stackViewExamResultCount->hide();
    m_stackViewRandomExam->hide();
}

QRVExamDashboardItemV2CollectionViewCell::~QRVExamDashboardItemV2CollectionViewCell() = default;

void QRVExamDashboardItemV2CollectionViewCell::reloadCellContent() {
    // The card rounds itself (radius 10) the first time only.
    QRVBubbleCardCollectionViewCell::reloadCellContent();
    // Without an exam, every face keeps the visibility it already had.
    if (!exam)
        return;
    // Each branch sets the visibility of all four faces because a tile may be reused from another
    // exam.
    if (exam->isRandomExam) {
        m_stackViewRandomExam->show();
        m_lblExamIndex->hide();
        m_lblExamResult->hide();
        m_stackViewExamResultCount->hide();
        return;
    }
    // The result is looked up again at each reload; when fromHistory rejects the stored state, the
    // tile falls through to the index face.
    const std::shared_ptr<QRVExamResultRealm> stored = QRVDatabaseManager::shared().examResult(exam.get());
    const std::shared_ptr<QRVExamResult> result =
        stored ? QRVExamResult::fromHistory(exam, *stored) : nullptr;
    m_stackViewRandomExam->hide();
    if (result) {
        const bool passed = result->resultState() == QRVExamResultState::passed;
        m_lblExamResult->setText(passed ? QStringLiteral("ĐẠT") : QStringLiteral("RỚT"));
        m_lblExamResult->setTextColor(passed ? QRVColor::appGreen() : QRVColor::appRed());
        m_lblExamResultCorrectCount->setText(QString::number(result->correctNum()));
        // Unanswered questions count as failed here: 3 wrong and 2 unanswered shows 5.
        m_lblExamResultFailCount->setText(QString::number(result->failNum() + result->notSubmitNum()));
        m_lblExamIndex->hide();
        m_lblExamResult->show();
        m_stackViewExamResultCount->show();
        return;
    }
    // examOrderNum is the item index, and the random tile takes 0, so the first fixed exam reads
    // "Đề 1".
    m_lblExamIndex->setText(QStringLiteral("Đề ") + QString::number(examOrderNum));
    m_lblExamIndex->show();
    m_lblExamResult->hide();
    m_stackViewExamResultCount->hide();
}

// The model data is ignored; every tile is the same square.
QSizeF QRVExamDashboardItemV2CollectionViewCell::cellSize(const std::any&) {
    const qreal side = QRVExamDashboardV2ViewController::gridGeometry().side;
    return {side, side};
}
