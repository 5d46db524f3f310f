/*
 * Shows a one-section table of question rows inside a popup sheet and turns a tapped row into a
 * delegate call. present() wraps the picker in a PopupSheet sized by contentSize(), keeps a
 * guarded pointer to that sheet and wires an outside tap to its dismissal. Each row's data is only
 * its index; when a row is displayed, it asks the delegate for the question at that index and
 * draws its number line and content. The scroll to curIndex starts in viewDidLoad, repeats on the
 * table's Show and Resize events, and stops in viewDidAppear, which clears the pending flag and
 * removes the event filter.
 */
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerViewController.h"

#include "Data/QRVQuestion.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PopupSheet.h"
#include "QKKit/Base/QKNibLoading.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionNumberLine.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerDelegate.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerTableViewCell.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

QRVQuestionQuickPickerViewController::QRVQuestionQuickPickerViewController() = default;

QRVQuestionQuickPickerViewController::~QRVQuestionQuickPickerViewController() = default;

std::unique_ptr<QRVQuestionQuickPickerViewController> QRVQuestionQuickPickerViewController::qk_newInstance() {
    return qk_loadFromNib<QRVQuestionQuickPickerViewController>(
        QStringLiteral("QRVQuestionQuickPickerViewController"));
}

QSizeF QRVQuestionQuickPickerViewController::contentSize(QSizeF screenSize) {
    // Worked numbers: an 800-high screen gives 550. A 600-high screen gives 350, which is raised
    // to 465, so on short screens the sheet keeps at least 465 of height.
    return QSizeF(screenSize.width(), std::max(screenSize.height() - 250, qreal(465)));
}

QRVQuestionQuickPickerViewController*
QRVQuestionQuickPickerViewController::present(std::unique_ptr<QRVQuestionQuickPickerViewController> picker,
                                              platform::ui::ViewController* in) {
    // If either argument is null, nothing is shown and null is returned; a non-null picker is then
    // destroyed with its unique_ptr.
    if (!picker || !in)
        return nullptr;
    // The raw pointer is taken before the move, because picker is empty once the sheet has it.
    QRVQuestionQuickPickerViewController* shown = picker.get();
    // The sheet holds the picker directly, so there is no navigation bar to hide.
    auto sheet = std::make_unique<platform::ui::PopupSheet>(std::move(picker),
                                                            contentSize(QKDeviceExtensions::screenSize()));
    // This is set before presenting, so popUpController() has an answer from here on. m_popUp is a
    // QPointer, so it reads null once the sheet object is destroyed.
    shown->m_popUp = sheet.get();
    // The callback captures a QPointer, so a tap that arrives after the picker is destroyed does
    // nothing rather than call into a destroyed object.
    sheet->onTapOutside = [picker = QPointer(shown)] {
        if (picker)
            picker->popUpControllerDidTapOutside();
    };
    in->present(std::move(sheet), true);
    return shown;
}

platform::ui::PopupSheet* QRVQuestionQuickPickerViewController::popUpController() const {
    return m_popUp;
}

void QRVQuestionQuickPickerViewController::popUpControllerDidTapOutside() {
    // If the sheet is already gone, the tap does nothing; the empty completion asks for no
    // follow-up.
    if (m_popUp)
        m_popUp->dismiss(true, [] {});
}

std::unique_ptr<QWidget> QRVQuestionQuickPickerViewController::loadView() {
    std::unique_ptr<QWidget> view = QRVBaseTableViewController::loadView();
    // The title area above the list.
    auto* title = new platform::ui::Label(QStringLiteral("Danh sách câu hỏi"));
    title->setObjectName(QStringLiteral("pickerTitle"));
    title->setFont(platform::ui::Font::system(17, platform::ui::Font::Weight::Semibold));
    title->setAlignment(Qt::AlignCenter);
    title->setTextColor(QKColorExtensions::qk_label());
    title->setFixedHeight(48);
    // The title goes in at index 0, above the table, only when the base view's layout is a
    // QVBoxLayout.
    if (auto* box = qobject_cast<QVBoxLayout*>(view->layout()))
        box->insertWidget(0, title);
    return view;
}

void QRVQuestionQuickPickerViewController::viewDidLoad() {
    QRVBaseTableViewController::viewDidLoad();
    // Rows are loaded first, so the row at curIndex exists before any scroll is asked for.
    qk_reloadData(true);
    // An out-of-range index, for example curIndex 5 with questionCount 5, or a missing table,
    // means no scroll and no filter, and m_isScrollPending stays false.
    if (curIndex < 0 || curIndex >= questionCount || !tableView())
        return;
    m_isScrollPending = true;
    // This filter catches the table's Show and Resize events while the scroll is still pending.
    tableView()->installEventFilter(this);
    scrollToCurrentRow();
}

void QRVQuestionQuickPickerViewController::viewDidAppear(bool animated) {
    QRVBaseTableViewController::viewDidAppear(animated);
    if (!m_isScrollPending)
        return;
    // One last scroll at the settled size. Then the flag and the filter are cleared, so later
    // resizes leave the user's scroll position alone.
    scrollToCurrentRow();
    m_isScrollPending = false;
    if (tableView())
        tableView()->removeEventFilter(this);
}

bool QRVQuestionQuickPickerViewController::eventFilter(QObject* watched, QEvent* event) {
    // After the table has taken the event, so that it scrolls at its new size.
    if (m_isScrollPending && watched == tableView() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        QMetaObject::invokeMethod(this, &QRVQuestionQuickPickerViewController::scrollToCurrentRow,
                                  Qt::QueuedConnection);
    // Every event still goes on to the base filter; the scroll is only queued and never consumes
    // the event.
    return QRVBaseTableViewController::eventFilter(watched, event);
}

void QRVQuestionQuickPickerViewController::scrollToCurrentRow() {
    // Skipped while the table is hidden. With curIndex 3, row 3 of section 0 is placed at the top
    // without animation.
    if (tableView() && tableView()->isVisible())
        tableView()->scrollToRow(IndexPath{0, curIndex}, TableView::ScrollPosition::Top, false);
}

void QRVQuestionQuickPickerViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        // Takes effect only when the picker sits in a navigation controller: the bar stays hidden
        // and swipes do not toggle it.
        navigation->setNavigationBarHidden(true, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

std::any QRVQuestionQuickPickerViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // The question itself is fetched from the delegate only when the row is displayed.
    return indexPath.row;
}

std::unique_ptr<TableViewCell> QRVQuestionQuickPickerViewController::qk_cellForRowAt(TableView* tableView,
                                                                                     const IndexPath&) {
    // Every row uses the same cell type; the index path plays no part.
    return QKTableViewCell::newCell<QRVQuestionQuickPickerTableViewCell>(tableView);
}

void QRVQuestionQuickPickerViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                                       const IndexPath& indexPath) {
    auto* row = qobject_cast<QRVQuestionQuickPickerTableViewCell*>(cell);
    QRVQuestionQuickPickerDelegate* d = delegate();
    // Nothing is drawn if the cell is of another type, the delegate is gone, or the delegate has
    // no question for this row.
    if (!row || !d)
        return;
    const std::shared_ptr<QRVQuestion> question = d->questionQuickPicker(indexPath.row);
    if (!question)
        return;
    // Builds the row's number label from the question, its position among questionCount and the
    // usage mode, and keeps the label's current font.
    QRVQuestionNumberLine::make(*question, indexPath.row, questionCount, usingMode,
                                QRVQuestionNumberLine::MarkSize::small)
        .showIn(row->lblQuestionNum, row->lblQuestionNum->font());
    row->setQuestion(question);
    row->reloadCellContent();
}

void QRVQuestionQuickPickerViewController::qk_handleDidSeletecRowAt(TableView*, const IndexPath& indexPath) {
    // Without a delegate, a tap is ignored; the picker does not close itself here.
    if (QRVQuestionQuickPickerDelegate* d = delegate())
        d->questionQuickPicker(this, indexPath.row);
}
