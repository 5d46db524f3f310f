#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <any>

namespace platform::ui {
class Label;
}

// The row a list shows in place of its content when a read failed: the failure text, the reason when the list
// has one to give, and, under them, that a tap tries again.
class QRVLoadFailedTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    static inline const QString kFailureText = QStringLiteral("Đã có lỗi xảy ra, vui lòng thử lại");
    static inline const QString kRetryText = QStringLiteral("Chạm để tải lại");

    QRVLoadFailedTableViewCell();
    ~QRVLoadFailedTableViewCell() override;

    platform::ui::Label* lblMessage = nullptr;
    platform::ui::Label* lblReason = nullptr;
    platform::ui::Label* lblRetry = nullptr;

    // An empty reason hides its line.
    void setReason(const QString& reason);

    // The height without a reason line; a row with one is sized by its content.
    static qreal cellHeight(const std::any& modelData) { return 88; }
};
