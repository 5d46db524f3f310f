/*
 * Shows the exam's title above a grouped table with two sections, the exam's rules and the two
 * grading modes, and a start button below. buildData rebuilds all three section arrays from the
 * weakly held exam and the stored grading mode, then reloads the table. The data-source methods
 * read those arrays only through bounds-checked lookups. Choosing a mode row stores it in the
 * configuration and rebuilds, so the mode footer follows the choice at once. The start press only
 * runs the closure the opener set.
 */
#include "Scenes/Exam/QRVExamTakingIntroViewController.h"

#include "Common/QRVColor.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVExam.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"
#include "Scenes/Exam/QRVExamTakingIntroDescriptionTableViewCell.h"
#include "Scenes/Setting/QRVDriverLicenseSettingExamEvaluationModeTableViewCell.h"

#include <QVBoxLayout>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using ModeCell = QRVDriverLicenseSettingExamEvaluationModeTableViewCell;

namespace {

// The footer explains whichever mode is stored; every mode other than afterSubmitExam gets the
// instant-grading text.
QString evaluationModeFooter(QRVExamEvaluationMode mode) {
    if (mode == QRVExamEvaluationMode::afterSubmitExam)
        return QStringLiteral(
            "Ứng dụng sẽ chấm điểm và hiển thị kết quả sau khi bạn nộp bài thi. Chế độ này mô "
            "phỏng sát nhất với bài thi thực tế và phù hợp để luyện tập thi thử.");
    return QStringLiteral(
        "Ứng dụng sẽ chấm điểm ngay từng câu hỏi sau khi bạn chọn đáp án. Chế độ này phù hợp "
        "khi bạn cần ôn lại lướt nhanh các câu hỏi trước ngày thi thật.");
}

// Titles are optional and indexed by section; an index outside the list, or a slot holding no
// title, yields an empty QString.
QString titleIn(const std::vector<std::optional<QString>>& titles, int section) {
    if (section < 0 || section >= int(titles.size()))
        return {};
    return titles[std::size_t(section)].value_or(QString());
}

} // namespace

QRVExamTakingIntroViewController::QRVExamTakingIntroViewController(QObject* parent)
    : QKViewController(parent) {}

QRVExamTakingIntroViewController::~QRVExamTakingIntroViewController() {
    // The table goes with the view, later in the teardown; it must not ask a half-destroyed screen.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// Lays the screen out top to bottom: the wrapped, centred title, then the table taking all spare
// height (stretch 1), then the start button in a row inset 20 points on each side.
std::unique_ptr<QWidget> QRVExamTakingIntroViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    platform::ui::setBackgroundColor(view.get(), QKColorExtensions::qk_GroupedBackground());
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 16, 0, 12);
    layout->setSpacing(8);

    m_lblTitle = new platform::ui::Label(view.get());
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setNumberOfLines(0);
    m_lblTitle->setAlignment(Qt::AlignHCenter);
    m_lblTitle->setTextColor(QKColorExtensions::qk_label());
    m_lblTitle->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(m_lblTitle);

    m_tableView = new TableView(TableView::Style::Grouped, view.get());
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    layout->addWidget(m_tableView, 1);

    m_btnStart = new platform::ui::Button(QStringLiteral("Bắt đầu làm bài"), view.get());
    m_btnStart->setObjectName(QStringLiteral("btnStart"));
    m_btnStart->setFont(QKFontExtensions::font_SystemSemiBold(17));
    m_btnStart->setFixedHeight(50);
    m_btnStart->setStyleSheet(QStringLiteral("border: none;"));
    platform::ui::setBackgroundColor(m_btnStart, QRVColor::appBlue());
    platform::ui::setTextColor(m_btnStart, QColor(Qt::white));
    auto* buttonRow = new QVBoxLayout;
    buttonRow->setContentsMargins(20, 0, 20, 0);
    buttonRow->addWidget(m_btnStart);
    layout->addLayout(buttonRow);
    // The press goes through btnStartTouchUpInside rather than straight to the closure, so
    // onStarPressed is read when the button is tapped, not when the view loads.
    connect(m_btnStart, &platform::ui::Button::touchUpInside, this,
            &QRVExamTakingIntroViewController::btnStartTouchUpInside);
    return view;
}

void QRVExamTakingIntroViewController::setUpUIOnViewDidLoad() {
    QKViewExtensions::makeRoundCorner(m_btnStart, 8);
}

void QRVExamTakingIntroViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    // The exam must be set with setExam before the view loads; otherwise buildData returns at once
    // and both the title and the table stay empty until it is called again.
    buildData();
}

void QRVExamTakingIntroViewController::buildData() {
    // The exam is only held weakly; once its owner has let it go, nothing is rebuilt and the
    // previous rows stay.
    const std::shared_ptr<QRVExam> exam = m_exam.lock();
    if (!exam)
        return;
    m_lblTitle->setAttributedText(QKStringExtensions::attributedText(
        exam->examTitle(), QKFontExtensions::font_SystemSemiBold(26), Qt::AlignHCenter, 0.3));

    // The three arrays are cleared and refilled together so index n in each refers to the same
    // section: section 0 is the rules (a header, no footer), section 1 the two mode rows (a header
    // plus the mode footer).
    m_tableViewData.clear();
    m_tableViewSectionHeaderTitles.clear();
    m_tableViewSectionFooterTitles.clear();
    m_tableViewData.push_back({Cell{Cell::examInstruction{}}});
    m_tableViewSectionHeaderTitles.emplace_back(kInstructionHeader);
    m_tableViewSectionFooterTitles.emplace_back(std::nullopt);
    // Both modes are always listed, afterSubmitExam first; a row's data holds only the mode it
    // stands for, not whether that mode is the stored one.
    m_tableViewData.push_back({Cell{Cell::examEvaluationMode{QRVExamEvaluationMode::afterSubmitExam}},
                               Cell{Cell::examEvaluationMode{QRVExamEvaluationMode::instantChooseAnswer}}});
    m_tableViewSectionHeaderTitles.emplace_back(kEvaluationModeHeader);
    m_tableViewSectionFooterTitles.emplace_back(
        evaluationModeFooter(QRVConfigurationManager::examEvaluationMode()));
    // m_tableView is a QPointer, so a table already destroyed is skipped; before loadView it is
    // null and only the arrays are filled.
    if (m_tableView)
        m_tableView->reloadData();
}

void QRVExamTakingIntroViewController::btnStartTouchUpInside() {
    // The start may replace this panel's parent layout; the closure is copied first.
    if (std::function<void()> start = onStarPressed)
        start();
}

// Returns the row's model, or null for any section or row outside the data; the data-source
// methods go through it, so an index path the data no longer has can't read out of range.
const QRVExamTakingIntroViewController::Cell*
QRVExamTakingIntroViewController::cellAt(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= int(m_tableViewData.size()))
        return nullptr;
    const std::vector<Cell>& section = m_tableViewData[std::size_t(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= int(section.size()))
        return nullptr;
    return &section[std::size_t(indexPath.row)];
}

int QRVExamTakingIntroViewController::numberOfSections(TableView*) {
    return int(m_tableViewData.size());
}

int QRVExamTakingIntroViewController::numberOfRows(TableView*, int section) {
    return section >= 0 && section < int(m_tableViewData.size())
               ? int(m_tableViewData[std::size_t(section)].size())
               : 0;
}

std::unique_ptr<TableViewCell> QRVExamTakingIntroViewController::cellForRow(TableView* tableView,
                                                                            const IndexPath& indexPath) {
    const Cell* row = cellAt(indexPath);
    if (!row)
        return nullptr;
    // Mode rows get the mode cell, told which mode it stands for; every other row is the rules
    // text.
    if (const auto* mode = std::get_if<Cell::examEvaluationMode>(&row->value)) {
        std::unique_ptr<ModeCell> cell = QKTableViewCell::newCell<ModeCell>(tableView);
        cell->setEvaluationMode(mode->value);
        platform::ui::setBackgroundColor(cell.get(), QKColorExtensions::qk_GroupedBackgroundTertiary());
        cell->reloadCellContent();
        return cell;
    }
    auto cell = QKTableViewCell::newCell<QRVExamTakingIntroDescriptionTableViewCell>(tableView);
    // The rules cell reads the exam again when it is made; if the exam is gone, the cell shows
    // empty text.
    const std::shared_ptr<QRVExam> exam = m_exam.lock();
    cell->lblContent()->setAttributedText(
        QKStringExtensions::attributedText(exam ? exam->examDescription() : QString(),
                                           QKFontExtensions::font_SystemRegular(17), Qt::AlignLeft, 0.3));
    return cell;
}

QString QRVExamTakingIntroViewController::titleForHeader(TableView*, int section) {
    return titleIn(m_tableViewSectionHeaderTitles, section);
}

QString QRVExamTakingIntroViewController::titleForFooter(TableView*, int section) {
    return titleIn(m_tableViewSectionFooterTitles, section);
}

qreal QRVExamTakingIntroViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    const Cell* row = cellAt(indexPath);
    // Mode rows use the mode cell's own height, asked with an empty value; the rules row sizes to
    // its wrapped text.
    if (row && std::holds_alternative<Cell::examEvaluationMode>(row->value))
        return ModeCell::cellHeight({});
    return TableView::AutomaticDimension;
}

void QRVExamTakingIntroViewController::didSelectRow(TableView*, const IndexPath& indexPath) {
    const Cell* row = cellAt(indexPath);
    if (!row)
        return;
    if (const auto* mode = std::get_if<Cell::examEvaluationMode>(&row->value)) {
        // Picking a mode writes it to the stored configuration at once, then buildData redraws the
        // footer for it; picking the rules row does nothing.
        QRVConfigurationManager::setExamEvaluationMode(mode->value);
        buildData();
    }
}
