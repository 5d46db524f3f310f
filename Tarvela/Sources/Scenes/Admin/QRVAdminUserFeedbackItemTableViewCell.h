#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QSize>

#include <memory>

class QLabel;
class QRVUserFeedback;

namespace platform::ui {
class Label;
}

// One feedback document of the administrators' list: its attached picture on the left, fitted into a box of
// a phone screenshot's shape, and beside it the description lines, as many as they take.
class QRVAdminUserFeedbackItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    static constexpr QSize kPictureSize{110, 238};

    QRVAdminUserFeedbackItemTableViewCell();
    ~QRVAdminUserFeedbackItemTableViewCell() override;

    QLabel* imgImage = nullptr;
    platform::ui::Label* lblContent = nullptr;
    // The shown record, held weakly.
    std::weak_ptr<QRVUserFeedback> feedback;

    // Shows the feedback; nothing once it has gone.
    void reloadCellContent() override;
};
