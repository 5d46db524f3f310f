/*
 * Builds the division row as a caption over three picker buttons, in the order province, district
 * and ward. Each addPickerButton call writes its title and subtitle labels into this cell's label
 * fields. The form sets their text and connects the buttons later.
 */
#include "Scenes/BusinessReview/SubmitForm/QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/TableView.h"

QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell::
    QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell(const QString& reuseIdentifier)
    : QRVBusinessSubmitBusinessFormFieldInputTableViewCell(reuseIdentifier) {
    addCaption(QStringLiteral("Khu vực"));
    // The order of these calls is the top-to-bottom order of the buttons in the row.
    btnProvince = addPickerButton(lblProvince, lblProviceSubtitle);
    btnProvince->setObjectName(QStringLiteral("btnProvince"));
    btnDistrict = addPickerButton(lblDistrict, lblDistrictSubtitle);
    btnDistrict->setObjectName(QStringLiteral("btnDistrict"));
    btnWard = addPickerButton(lblWard, lblWardSubtitle);
    btnWard->setObjectName(QStringLiteral("btnWard"));
}

QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell::
    ~QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell() = default;
