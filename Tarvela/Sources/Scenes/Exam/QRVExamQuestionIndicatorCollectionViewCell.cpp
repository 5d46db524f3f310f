/*
 * One square of the answer sheet: a number label below a top margin, and a small red mark pinned
 * into the top-right corner on every resize. reloadCellContent picks the colours from the
 * question's state. A judged question is red, green or yellow by its result; a question with a
 * pick that is not yet judged is blue; anything else keeps the plain background. The mark shows
 * when the question's ID is among the licence's special IDs. The caller sets index, question and
 * license before reloading.
 */
#include "Scenes/Exam/QRVExamQuestionIndicatorCollectionViewCell.h"

#include "Common/QRVColor.h"
#include "Data/QRVQuestion.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/Exam/QRVExamTakingMasterV2ViewController.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {
// The mark's side, reused as the label's top margin so the number starts below the mark.
constexpr int kSpecialMarkSide = 5;
}

QRVExamQuestionIndicatorCollectionViewCell::QRVExamQuestionIndicatorCollectionViewCell(
    const QString& reuseIdentifier, QWidget* parent)
    : QRVCollectionViewCell(reuseIdentifier, parent) {
    auto* layout = new QVBoxLayout(contentView());
    // The number sits below the critical mark's corner: on a small phone a square is about 16 points and a
    // two-digit number fills its width.
    layout->setContentsMargins(0, kSpecialMarkSide, 0, 0);
    m_lblTitle = new platform::ui::Label(contentView());
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setFont(QKFontExtensions::font_SystemSemiBold(11));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_lblTitle);
    // The mark is outside the layout and is placed by hand in resizeEvent.
    m_viewSpecialQuestion = new QWidget(contentView());
    m_viewSpecialQuestion->setObjectName(QStringLiteral("viewSpecialQuestion"));
    m_viewSpecialQuestion->setFixedSize(kSpecialMarkSide, kSpecialMarkSide);
    platform::ui::setBackgroundColor(m_viewSpecialQuestion, QRVColor::appRed());
    m_viewSpecialQuestion->hide();
    QKViewExtensions::makeRoundCorner(contentView(), 2);
    QKViewExtensions::makeRoundCorner(m_viewSpecialQuestion, 2);
}

QRVExamQuestionIndicatorCollectionViewCell::~QRVExamQuestionIndicatorCollectionViewCell() = default;

void QRVExamQuestionIndicatorCollectionViewCell::resizeEvent(QResizeEvent* event) {
    QRVCollectionViewCell::resizeEvent(event);
    // The mark sits in the top right corner, above the number.
    m_viewSpecialQuestion->move(width() - kSpecialMarkSide - 1, 1);
    m_viewSpecialQuestion->raise();
}

void QRVExamQuestionIndicatorCollectionViewCell::reloadCellContent() {
    // index is zero-based, so index 0 shows "1".
    m_lblTitle->setText(QString::number(index + 1));
    // If the question has expired, the square shows the plain colours and no mark.
    const std::shared_ptr<QRVQuestion> q = question.lock();
    using State = QRVQuestion::ResultState;
    platform::ui::Color background = QKColorExtensions::qk_GroupedBackgroundTertiary();
    platform::ui::Color text = QKColorExtensions::qk_label();
    // A judged state takes precedence over a pending selection; missingCorrectOptions is shown red
    // like a wrong answer.
    if (q && q->userInteractionState == QRVQuestion::UserInteractionState::done) {
        switch (q->resultState) {
        case State::fail:
        case State::missingCorrectOptions:
            background = QRVColor::appRed();
            break;
        case State::correct:
            background = QRVColor::appGreen();
            break;
        case State::userNotPick:
            background = QRVColor::appYellow();
            break;
        }
        text = QColor(Qt::white);
    } else if (q && !q->currentSelectedOption.isEmpty()) {
        background = QRVColor::appBlue();
        text = QColor(Qt::white);
    }
    platform::ui::setBackgroundColor(contentView(), background);
    m_lblTitle->setTextColor(text);

    bool critical = false;
    // No licence or no question means no mark.
    if (license && q) {
        const std::vector<qint64>& ids = license->specialQuestionIDs();
        critical = std::find(ids.begin(), ids.end(), q->questionID) != ids.end();
    }
    m_viewSpecialQuestion->setVisible(critical);
}

// The model data is ignored; the side comes from the taking screen.
QSizeF QRVExamQuestionIndicatorCollectionViewCell::cellSize(const std::any&) {
    const qreal side = QRVExamTakingMasterV2ViewController::answerSheetCellSide();
    return {side, side};
}
