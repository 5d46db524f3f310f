#pragma once

#include "QKKit/Manager/QKActionSheetButton.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QRVDistrict;
class QRVProvince;
class QRVWard;
class QWidget;

namespace platform::ui {
class ViewController;
}

// Presents the pick list of one level of Vietnam's administrative divisions (province, district, ward) as an
// action sheet and answers the chosen division: "-" first (answering none), then the divisions by name, then
// "Huỷ" (answering nothing at all).
class QRVAdminDivisionManager {
public:
    static inline const QString kEmptyCaseIdentify = QStringLiteral("Empty_Case");
    static inline const QString kProvinceTitle = QStringLiteral("Chọn Tỉnh/Thành phố");
    static inline const QString kDistrictTitle = QStringLiteral("Chọn Quận/Huyện");
    static inline const QString kWardTitle = QStringLiteral("Chọn Phường/Xã");

    static QRVAdminDivisionManager& shared();

    // The sourceView anchors the list where lists open as popovers; the phone shows them as sheets.
    void showProvincePicker(platform::ui::ViewController* from, QWidget* sourceView,
                            std::function<void(std::shared_ptr<QRVProvince>)> completion);
    void showDistrictPicker(qint64 provinceID, platform::ui::ViewController* from, QWidget* sourceView,
                            std::function<void(std::shared_ptr<QRVDistrict>)> completion);
    void showWardPicker(qint64 districtID, platform::ui::ViewController* from, QWidget* sourceView,
                        std::function<void(std::shared_ptr<QRVWard>)> completion);

    // One division of a list: its identifier and its name.
    struct Entry {
        qint64 identifier;
        QString name;
    };
    // The rows of a list (without the kit's cancel row): "-", then one per division in the given order,
    // identified by its identifier in decimal.
    static QList<QKActionSheetButton> rows(const std::vector<Entry>& divisions);
    // The identifier a row stands for; none for "-" and for anything that is no decimal whole number.
    static std::optional<qint64> identifierOf(const QString& identify);

private:
    QRVAdminDivisionManager() = default;
};
