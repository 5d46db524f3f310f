/*
 * Lists the laws of one category as table rows. viewDidLoad reads the category's laws from the
 * shared database manager into lawList and asks for a reload. qk_prepareTableViewData wraps each
 * law in a QRVCellHelperLawScense row, and the table callbacks read rows back through lawAt. A row
 * that is out of range or is not a law row yields null, which gives height 0, the base class's
 * cell and no content update.
 */
#include "Scenes/Law/QRVLawChildViewController.h"

#include "Common/QRVCellHelperLawScense.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVLaw.h"
#include "Data/QRVLawCommonCategory.h"
#include "Scenes/Law/QRVLawItemTableViewCell.h"

using platform::ui::IndexPath;
using platform::ui::TableView;

QRVLawChildViewController::QRVLawChildViewController() = default;

QRVLawChildViewController::~QRVLawChildViewController() = default;

void QRVLawChildViewController::viewDidLoad() {
    QRVBaseTableViewController::viewDidLoad();
    // Without a category nothing is read, so lawList stays as it was and no reload is asked for.
    if (!lawCommonCategory)
        return;
    if (auto laws = QRVDatabaseManager::shared().laws(lawCommonCategory.get())) {
        // Appends rather than replaces, so any laws already in lawList stay in front of the
        // category's.
        lawList.insert(lawList.end(), laws->begin(), laws->end());
        qk_reloadData(true);
    }
}

void QRVLawChildViewController::qk_prepareTableViewData() {
    // Rebuilt from scratch on each call, so afterwards tableViewData holds exactly one entry per
    // law, in lawList's order.
    tableViewData.clear();
    tableViewData.reserve(lawList.size());
    for (const std::shared_ptr<QRVLaw>& law : lawList)
        tableViewData.emplace_back(QRVCellHelperLawScense(QRVCellHelperLawScense::law{law}));
}

std::any QRVLawChildViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // Negative or past-the-end rows give an empty std::any, which lawAt turns into null.
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= tableViewData.size())
        return {};
    return tableViewData[std::size_t(indexPath.row)];
}

int QRVLawChildViewController::qk_numberOfSections() {
    return 1;
}

int QRVLawChildViewController::qk_numberOfRowsInSection(int) {
    return int(tableViewData.size());
}

std::shared_ptr<QRVLaw> QRVLawChildViewController::lawAt(const IndexPath& indexPath) {
    const std::any data = qk_tableViewDataAt(indexPath);
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a row of
    // another kind simply yields no law.
    const auto* row = std::any_cast<QRVCellHelperLawScense>(&data);
    const auto* law = row ? row->as<QRVCellHelperLawScense::law>() : nullptr;
    return law ? law->value : nullptr;
}

qreal QRVLawChildViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    const std::shared_ptr<QRVLaw> law = lawAt(indexPath);
    // The shared_ptr is wrapped in the std::any that cellHeight expects.
    return law ? QRVLawItemTableViewCell::cellHeight(law) : 0;
}

std::unique_ptr<platform::ui::TableViewCell>
QRVLawChildViewController::qk_cellForRowAt(TableView* table, const IndexPath& indexPath) {
    if (!lawAt(indexPath))
        return QRVBaseTableViewController::qk_cellForRowAt(table, indexPath);
    return QKTableViewCell::newCell<QRVLawItemTableViewCell>(table);
}

void QRVLawChildViewController::qk_updateUIOnWillDisplayFor(TableView*, platform::ui::TableViewCell* cell,
                                                            const IndexPath& indexPath) {
    auto* lawCell = qobject_cast<QRVLawItemTableViewCell*>(cell);
    const std::shared_ptr<QRVLaw> law = lawAt(indexPath);
    if (!lawCell || !law)
        return;
    lawCell->law = law;
    lawCell->reloadCellContent();
}

void QRVLawChildViewController::qk_handleDidSeletecRowAt(TableView*, const IndexPath&) {}
