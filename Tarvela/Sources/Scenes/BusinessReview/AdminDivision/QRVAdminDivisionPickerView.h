#pragma once

#include "QKKit/Base/QKView.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionPickerProtocol.h"

#include <QList>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// The directory's header of three buttons, province, district and ward, that keeps the chosen divisions in
// their order: a choice clears the levels below it, and a level cannot be opened before the one above it
// is chosen (an alert says so and its "OK" opens the level above).
class QRVAdminDivisionPickerView : public QKView, public QRVAdminDivisionPickerProtocol {
    Q_OBJECT
public:
    static inline const QString kProvinceFirstTitle = QStringLiteral("Vui lòng chọn Tỉnh/TP trước");
    static inline const QString kDistrictFirstTitle = QStringLiteral("Vui lòng chọn Quận/Huyện trước");

    explicit QRVAdminDivisionPickerView(QWidget* parent = nullptr);
    ~QRVAdminDivisionPickerView() override;

    platform::ui::Label* lblProvince = nullptr;
    platform::ui::Label* lblDistrict = nullptr;
    platform::ui::Label* lblWard = nullptr;
    platform::ui::Label* lblProviceSubtitle = nullptr;
    platform::ui::Label* lblDistrictSubtitle = nullptr;
    platform::ui::Label* lblWardSubtitle = nullptr;
    // Province, district, ward: the buttons, and the anchors of their lists.
    QList<platform::ui::Button*> containerViews;

    // Rounds the three buttons; the owner calls it once after making the view.
    void setUpView() override;

    virtual void pickProvince();
    virtual void pickDistrict();
    virtual void pickWard();

    void reloadProvinceContent();
    void reloadDistrictContent();
    void reloadWardContent();

private:
    void showParentFirstAlert(const QString& title, void (QRVAdminDivisionPickerView::*pickParent)());
};
