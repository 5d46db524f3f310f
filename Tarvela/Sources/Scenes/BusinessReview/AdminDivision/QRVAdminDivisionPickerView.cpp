/*
 * Builds a header of three equal buttons and wires each tap to a picker. pickProvince,
 * pickDistrict and pickWard open the shared QRVAdminDivisionManager list anchored on their own
 * button. Each completion stores the choice, clears and redraws the levels below it, redraws its
 * own label and then tells the delegate. A district or ward tap whose parent level is unset raises
 * an alert instead, and the alert's OK reopens the parent's picker. Completions and alert handlers
 * reach the view only through a QPointer, so an answer that arrives after the view is destroyed
 * does nothing. The reload methods only redraw labels from province, district and ward, so callers
 * must change those fields first.
 */
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionPickerView.h"

#include "Common/QRVGUIManager.h"
#include "Data/QRVDistrict.h"
#include "Data/QRVProvince.h"
#include "Data/QRVWard.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionManager.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionPickerDelegate.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using platform::ui::Label;

namespace {

// Subtitle shown under a level's name while that level has no choice; showChoice clears and hides
// it once something is chosen.
const QString kChoose = QStringLiteral("Chọn");

// A button of the header: a main text over a small one, both letting taps through to the button.
platform::ui::Button* makeContainer(QWidget* parent, Label*& main, Label*& subtitle) {
    // main and subtitle are out-parameters, so the constructor fills the view's label fields while
    // it builds each button.
    auto* button = new platform::ui::Button(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The header's height, not the button's own idea of it.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    platform::ui::setBackgroundColor(button, QKColorExtensions::qk_backgroundSecondary());
    auto* column = new QVBoxLayout(button);
    column->setContentsMargins(8, 3, 8, 3);
    column->setSpacing(0);
    // This stretch and the one after the labels share the spare height, which keeps the two labels
    // centred vertically in the expanding button.
    column->addStretch();
    main = new Label(button);
    main->setFont(QKFontExtensions::font_SystemSemiBold(14));
    main->setTextColor(QKColorExtensions::qk_label());
    main->setAlignment(Qt::AlignHCenter);
    subtitle = new Label(button);
    subtitle->setFont(QKFontExtensions::font_SystemRegular(12));
    subtitle->setTextColor(QKColorExtensions::qk_labelSecondary());
    subtitle->setAlignment(Qt::AlignHCenter);
    for (Label* label : {main, subtitle}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(label);
    }
    column->addStretch();
    return button;
}

// The name of a choice, or the level's own name with "Chọn" under it.
void showChoice(Label* main, Label* subtitle, const QString* chosen, const QString& levelName) {
    // chosen is null when the level has no choice. With no province, main shows "Tỉnh/TP" and
    // "Chọn" shows under it; with a province, main shows its name and the subtitle is emptied and
    // hidden.
    main->setText(chosen ? *chosen : levelName);
    subtitle->setText(chosen ? QString() : kChoose);
    subtitle->setVisible(!chosen);
}

} // namespace

QRVAdminDivisionPickerView::QRVAdminDivisionPickerView(QWidget* parent) : QKView(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(8);
    // The order of containerViews is the order of the levels. Indexes 0, 1 and 2 are used below
    // both to connect taps and as the anchors of the lists.
    containerViews << makeContainer(this, lblProvince, lblProviceSubtitle)
                   << makeContainer(this, lblDistrict, lblDistrictSubtitle)
                   << makeContainer(this, lblWard, lblWardSubtitle);
    containerViews[0]->setObjectName(QStringLiteral("btnProvince"));
    containerViews[1]->setObjectName(QStringLiteral("btnDistrict"));
    containerViews[2]->setObjectName(QStringLiteral("btnWard"));
    for (platform::ui::Button* container : containerViews)
        row->addWidget(container, 1);
    connect(containerViews[0], &platform::ui::Button::touchUpInside, this,
            &QRVAdminDivisionPickerView::pickProvince);
    connect(containerViews[1], &platform::ui::Button::touchUpInside, this,
            &QRVAdminDivisionPickerView::pickDistrict);
    connect(containerViews[2], &platform::ui::Button::touchUpInside, this,
            &QRVAdminDivisionPickerView::pickWard);
    // The texts before the first choice.
    reloadProvinceContent();
    // With province, district and ward all null at construction, each level shows its own name
    // with "Chọn" under it.
    reloadDistrictContent();
    reloadWardContent();
}

QRVAdminDivisionPickerView::~QRVAdminDivisionPickerView() = default;

void QRVAdminDivisionPickerView::setUpView() {
    for (platform::ui::Button* container : containerViews)
        QKViewExtensions::makeRoundCorner(container, 10);
}

void QRVAdminDivisionPickerView::pickProvince() {
    // Lists and alerts are presented on ownerViewController, so without one a tap does nothing.
    if (!ownerViewController)
        return;
    QRVAdminDivisionManager::shared().showProvincePicker(
        ownerViewController, containerViews[0], [view = QPointer(this)](std::shared_ptr<QRVProvince> picked) {
            if (!view)
                return;
            // picked may be null when "-" is chosen, which clears the province. The district and
            // ward below depend on the province, so both are reset and redrawn before the delegate
            // hears of the change.
            view->province = picked;
            view->reloadProvinceContent();
            view->district = nullptr;
            view->reloadDistrictContent();
            view->ward = nullptr;
            view->reloadWardContent();
            // delegate is optional; the stored choice and labels are updated whether or not one is
            // set.
            if (view->delegate)
                view->delegate->didChangeProvince(picked);
        });
}

void QRVAdminDivisionPickerView::pickDistrict() {
    if (!ownerViewController)
        return;
    // A district list needs the chosen province's identifier; with none chosen, the alert's OK
    // opens the province list instead.
    if (!province)
        return showParentFirstAlert(kProvinceFirstTitle, &QRVAdminDivisionPickerView::pickProvince);
    QRVAdminDivisionManager::shared().showDistrictPicker(
        province->provinceID, ownerViewController, containerViews[1],
        [view = QPointer(this)](std::shared_ptr<QRVDistrict> picked) {
            if (!view)
                return;
            view->district = picked;
            view->reloadDistrictContent();
            // Only the ward below is reset; the province above stays as it was.
            view->ward = nullptr;
            view->reloadWardContent();
            if (view->delegate)
                view->delegate->didChangeDistrict(picked);
        });
}

void QRVAdminDivisionPickerView::pickWard() {
    if (!ownerViewController)
        return;
    if (!district)
        return showParentFirstAlert(kDistrictFirstTitle, &QRVAdminDivisionPickerView::pickDistrict);
    // Ward is the last level, so its completion below has no lower level to clear.
    QRVAdminDivisionManager::shared().showWardPicker(
        district->districtID, ownerViewController, containerViews[2],
        [view = QPointer(this)](std::shared_ptr<QRVWard> picked) {
            if (!view)
                return;
            view->ward = picked;
            view->reloadWardContent();
            if (view->delegate)
                view->delegate->didChangeWard(picked);
        });
}

void QRVAdminDivisionPickerView::showParentFirstAlert(const QString& title,
                                                      void (QRVAdminDivisionPickerView::*pickParent)()) {
    // The single OK button calls the given member through the pointer. For example, a ward tap
    // with no district passes pickDistrict. If the province is also unset, pickDistrict then
    // raises the province alert in turn, so the user is led back to the topmost missing level.
    auto alert = QRVGUIManager::alert_v2(title, std::nullopt, {{QStringLiteral("OK"), QStringLiteral("OK")}},
                                         [view = QPointer(this), pickParent](const QKAlertV2Button&) {
                                             if (view)
                                                 (view->*pickParent)();
                                         });
    // Callers reach this only after checking ownerViewController, so presenting on it here is not
    // guarded again.
    ownerViewController->present(std::move(alert), true);
}

void QRVAdminDivisionPickerView::reloadProvinceContent() {
    showChoice(lblProvince, lblProviceSubtitle, province ? &province->name : nullptr,
               QStringLiteral("Tỉnh/TP"));
}

void QRVAdminDivisionPickerView::reloadDistrictContent() {
    showChoice(lblDistrict, lblDistrictSubtitle, district ? &district->name : nullptr,
               QStringLiteral("Quận/Huyện"));
}

void QRVAdminDivisionPickerView::reloadWardContent() {
    showChoice(lblWard, lblWardSubtitle, ward ? &ward->name : nullptr, QStringLiteral("Phường/Xã"));
}
