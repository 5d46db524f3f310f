/*
 * Offers pickers for three levels of division: all provinces, the districts of one province, and
 * the wards of one district. Each picker is an action sheet built from QRVDatabaseManager's lists.
 * All three go through the template showPicker. It turns the divisions into Entry pairs of
 * identifier and name, builds rows with rows(), and maps the tapped row's identify string back
 * through identifierOf to a division. Every sheet starts with the "-" row, which answers no
 * division. The QWidget parameters of the public methods are not read.
 */
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionManager.h"

#include "Common/QRVGUIManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVDistrict.h"
#include "Data/QRVProvince.h"
#include "Data/QRVWard.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>

namespace {

const QString kNoChoiceTitle = QStringLiteral("-");

// Shows the list of one level and answers the division whose row was tapped (none for "-", or for a row
// that matches no division); cancel answers nothing.
template <typename Division>
void showPicker(const QString& title, const std::vector<std::shared_ptr<Division>>& divisions,
                qint64 Division::*identifier, platform::ui::ViewController* from,
                std::function<void(std::shared_ptr<Division>)> completion) {
    // With no controller to present from, nothing is shown and completion is never called.
    if (!from)
        return;
    // A pointer to member reads the identifier field, so one template serves provinces, districts
    // and wards.
    std::vector<QRVAdminDivisionManager::Entry> entries;
    entries.reserve(divisions.size());
    for (const auto& division : divisions)
        entries.push_back({(*division).*identifier, division->name});
    auto sheet =
        QKGUIManager::actionSheet_v2(title, std::nullopt, QRVAdminDivisionManager::rows(entries), true,
                                     [divisions, identifier, completion](const QKActionSheetButton& button) {
                                         // divisions is captured by value, so the lookup still
                                         // works after the caller's vector is gone.
                                         if (!completion)
                                             return;
                                         const std::optional<qint64> picked =
                                             QRVAdminDivisionManager::identifierOf(button.identify);
                                         // The first division with the picked identifier wins.
                                         // With no match, or for "-", found stays null and
                                         // completion receives null.
                                         std::shared_ptr<Division> found;
                                         if (picked)
                                             for (const auto& division : divisions)
                                                 if ((*division).*identifier == *picked) {
                                                     found = division;
                                                     break;
                                                 }
                                         completion(std::move(found));
                                     });
    // The sheet is presented animated. completion runs later, from the sheet's callback.
    from->present(std::move(sheet), true);
}

} // namespace

// A function-local static, created on the first call and shared by every later call.
QRVAdminDivisionManager& QRVAdminDivisionManager::shared() {
    static QRVAdminDivisionManager manager;
    return manager;
}

// Row 0 is always "-" with kEmptyCaseIdentify. Each division's identify is its identifier in
// decimal. Example: Entry {79, "Quận 1"} becomes a row titled "Quận 1" with identify "79", which
// identifierOf reads back as 79.
QList<QKActionSheetButton> QRVAdminDivisionManager::rows(const std::vector<Entry>& divisions) {
    QList<QKActionSheetButton> list{{kNoChoiceTitle, kEmptyCaseIdentify}};
    for (const Entry& division : divisions)
        list.append({division.name, QString::number(division.identifier)});
    return list;
}

// The "-" row maps to std::nullopt, so showPicker matches no division for it.
std::optional<qint64> QRVAdminDivisionManager::identifierOf(const QString& identify) {
    if (identify == kEmptyCaseIdentify)
        return std::nullopt;
    // Read as a question link's number is: an optional sign and decimal digits, within 64 bits.
    return QRVGUIManager::questionIDFromContentID(identify);
}

void QRVAdminDivisionManager::showProvincePicker(
    platform::ui::ViewController* from, QWidget*,
    std::function<void(std::shared_ptr<QRVProvince>)> completion) {
    // All provinces are listed, each matched on provinceID.
    showPicker(kProvinceTitle, QRVDatabaseManager::shared().provinces(), &QRVProvince::provinceID, from,
               std::move(completion));
}

void QRVAdminDivisionManager::showDistrictPicker(
    qint64 provinceID, platform::ui::ViewController* from, QWidget*,
    std::function<void(std::shared_ptr<QRVDistrict>)> completion) {
    // provinceID is not checked. A province with no districts yields a sheet holding only the "-"
    // row.
    showPicker(kDistrictTitle, QRVDatabaseManager::shared().districts(provinceID), &QRVDistrict::districtID,
               from, std::move(completion));
}

void QRVAdminDivisionManager::showWardPicker(qint64 districtID, platform::ui::ViewController* from, QWidget*,
                                             std::function<void(std::shared_ptr<QRVWard>)> completion) {
    // Wards are listed for districtID. An unknown district leaves only the "-" row.
    showPicker(kWardTitle, QRVDatabaseManager::shared().wards(districtID), &QRVWard::wardID, from,
               std::move(completion));
}
