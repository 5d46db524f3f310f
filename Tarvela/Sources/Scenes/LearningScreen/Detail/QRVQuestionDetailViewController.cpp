/*
 * Builds the page's single section from the weakly held question: a question row always, then,
 * only once the question is done, an explanation row and, for sign topics, a title row plus one
 * row per referenced sign. Rows are QRVCellHelperLearningScense values in std::any; every table
 * callback recovers a row through qk_tableViewDataAt and rowOf and branches on its kind. Height,
 * cell type and cell content are chosen in separate callbacks, and cells are filled only in
 * qk_updateUIOnWillDisplayFor. Option taps from the question cell go on to the delegate, and taps
 * on sign rows push that sign's detail screen.
 */
#include "Scenes/LearningScreen/Detail/QRVQuestionDetailViewController.h"

#include "Common/QRVCellHelperLearningScense.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionType.h"
#include "Data/QRVSign.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionExplanationTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionSignReferenceTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionSignReferenceTitleTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCell.h"
#include "Scenes/Sign/QRVSignDetailViewController.h"

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using Row = QRVCellHelperLearningScense;

namespace {

// This gives null for an empty any, as returned for an out-of-range row, or for any other type.
const Row* rowOf(const std::any& value) {
    return std::any_cast<Row>(&value);
}

// Only the bienBao and saHinh types can show referenced signs.
bool isSignTopic(qint64 questionType) {
    return questionType == QRVQuestionType::bienBao || questionType == QRVQuestionType::saHinh;
}

} // namespace

QRVQuestionDetailViewController::QRVQuestionDetailViewController() = default;

QRVQuestionDetailViewController::~QRVQuestionDetailViewController() = default;

std::shared_ptr<QKModelableProtocol> QRVQuestionDetailViewController::model() const {
    return std::dynamic_pointer_cast<QKModelableProtocol>(question());
}

// Setting the model does not reload; the table rebuilds on the next appearance.
void QRVQuestionDetailViewController::setModel(const std::shared_ptr<QKModelableProtocol>& object) {
    m_question = std::dynamic_pointer_cast<QRVQuestion>(object);
}

void QRVQuestionDetailViewController::setUpUIOnViewDidLoad() {
    tableView()->setContentInset(QMarginsF(0, 0, 0, kBottomInset));
}

void QRVQuestionDetailViewController::setUpUIOnViewWillAppear() {
    // The rows are rebuilt on every appearance, so a question finished while the page was away
    // shows its explanation when it comes back.
    qk_reloadData(true);
}

void QRVQuestionDetailViewController::qk_prepareTableViewData() {
    // The list is cleared first, so an expired question gives an empty table.
    tableViewData.clear();
    const std::shared_ptr<QRVQuestion> q = question();
    if (!q)
        return;
    tableViewData.emplace_back(Row(Row::question{q}));
    if (q->userInteractionState != QRVQuestion::UserInteractionState::done)
        return;
    // An explanation of only spaces is left out, by the same rule the cell uses for options.
    if (!QString(q->answerExplain).remove(QLatin1Char(' ')).isEmpty())
        tableViewData.emplace_back(Row(Row::questionExplanation{q}));
    if (!isSignTopic(q->questionType))
        return;
    const auto signs = QRVDatabaseManager::shared().referencedSigns(q->questionID);
    // A missing or empty sign list adds no title row either, so the heading never stands alone.
    if (!signs || signs->empty())
        return;
    tableViewData.emplace_back(Row(Row::signReferenceTitle{}));
    for (const std::shared_ptr<QRVSign>& sign : *signs)
        tableViewData.emplace_back(Row(Row::signReference{sign}));
}

std::any QRVQuestionDetailViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // Only section 0 exists; any other section or row gives an empty any.
    if (indexPath.section != 0 || indexPath.row < 0 || std::size_t(indexPath.row) >= tableViewData.size())
        return {};
    return tableViewData[std::size_t(indexPath.row)];
}

// The height comes from the static height of the row's kind; a value that is not a row gives 0.
qreal QRVQuestionDetailViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const Row* row = rowOf(value);
    if (!row)
        return 0;
    if (const auto* r = row->as<Row::question>())
        return QRVQuestionTableViewCell::cellHeight(std::any(r->value));
    if (const auto* r = row->as<Row::questionExplanation>())
        return QRVQuestionExplanationTableViewCell::cellHeight(std::any(r->value));
    if (row->is<Row::signReferenceTitle>())
        return QRVQuestionSignReferenceTitleTableViewCell::cellHeight({});
    if (const auto* r = row->as<Row::signReference>())
        return QRVQuestionSignReferenceTableViewCell::cellHeight(std::any(r->value));
    return 0;
}

// A value that is not a row falls back to the base table's cell, and any row kind not matched
// earlier gets a sign reference cell.
std::unique_ptr<TableViewCell> QRVQuestionDetailViewController::qk_cellForRowAt(TableView* table,
                                                                                const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const Row* row = rowOf(value);
    if (!row)
        return QRVBaseTableViewController::qk_cellForRowAt(table, indexPath);
    if (row->is<Row::question>())
        return QKTableViewCell::newCell<QRVQuestionTableViewCell>(table);
    if (row->is<Row::questionExplanation>())
        return QKTableViewCell::newCell<QRVQuestionExplanationTableViewCell>(table);
    if (row->is<Row::signReferenceTitle>())
        return QKTableViewCell::newCell<QRVQuestionSignReferenceTitleTableViewCell>(table);
    return QKTableViewCell::newCell<QRVQuestionSignReferenceTableViewCell>(table);
}

// The question cell needs its delegate, counts, mode and question before reloadCellContent,
// because the reload reads them. The title row gets no data.
void QRVQuestionDetailViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                                  const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const Row* row = rowOf(value);
    if (!row)
        return;
    if (const auto* r = row->as<Row::question>()) {
        if (auto* questionCell = qobject_cast<QRVQuestionTableViewCell*>(cell)) {
            questionCell->setDelegate(this);
            questionCell->totalQuestion = totalQuestion;
            questionCell->questionIndex = m_pageIndex;
            questionCell->usingMode = usingMode;
            questionCell->setQuestion(r->value);
            questionCell->reloadCellContent();
        }
    } else if (const auto* r = row->as<Row::questionExplanation>()) {
        if (auto* explanationCell = qobject_cast<QRVQuestionExplanationTableViewCell*>(cell)) {
            explanationCell->setQuestion(r->value);
            explanationCell->reloadCellContent();
        }
    } else if (const auto* r = row->as<Row::signReference>()) {
        if (auto* signCell = qobject_cast<QRVQuestionSignReferenceTableViewCell*>(cell)) {
            signCell->setSign(r->value);
            signCell->reloadCellContent();
        }
    }
}

// Only sign rows react. Each tap makes a new sign detail screen and pushes it inside this page's
// navigation; nothing happens if the storyboard gives no screen.
void QRVQuestionDetailViewController::qk_handleDidSeletecRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const Row* row = rowOf(value);
    const auto* signRow = row ? row->as<Row::signReference>() : nullptr;
    if (!signRow)
        return;
    std::unique_ptr<QRVSignDetailViewController> detail =
        QKViewController::qk_instantiateFrom<QRVSignDetailViewController>(QRVStoryboard(QRVStoryboard::sign));
    if (!detail)
        return;
    detail->sign = signRow->value;
    detail->setHidesBottomBarWhenPushed(true);
    QRVGUIManager::showViewController(std::move(detail),
                                      std::make_shared<QRVPresentingConfiguration>(
                                          QKCommonPresentingSource::navigationEmbedded, this, std::nullopt));
}

// The cell argument is ignored; the delegate hears this page and the tapped option, and nothing
// happens if the delegate is gone.
void QRVQuestionDetailViewController::questionTableViewCell(QRVQuestionTableViewCell*,
                                                            QRVQuestionOptionIndex didSelectOption) {
    if (QRVQuestionLearningChildViewControllerDelegate* d = delegate())
        d->questionDetailViewController(this, didSelectOption);
}
