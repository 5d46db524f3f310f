#pragma once

#include "Scenes/BusinessReview/SubmitForm/QRVBusinessSubmitBusinessFormFieldInputTableViewCell.h"

// The division row of the submission form: the province, district and ward, each a button with the chosen
// name (or its placeholder) and "Chọn" under it while nothing is chosen.
class QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell
    : public QRVBusinessSubmitBusinessFormFieldInputTableViewCell {
    Q_OBJECT
public:
    explicit QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell(const QString& reuseIdentifier);
    ~QRVBusinessSubmitBusinessFormFieldInputDivisionTableViewCell() override;

    platform::ui::Label* lblProvince = nullptr;
    platform::ui::Label* lblDistrict = nullptr;
    platform::ui::Label* lblWard = nullptr;
    platform::ui::Label* lblProviceSubtitle = nullptr;
    platform::ui::Label* lblDistrictSubtitle = nullptr;
    platform::ui::Label* lblWardSubtitle = nullptr;
    platform::ui::Button* btnProvince = nullptr;
    platform::ui::Button* btnDistrict = nullptr;
    platform::ui::Button* btnWard = nullptr;
};
