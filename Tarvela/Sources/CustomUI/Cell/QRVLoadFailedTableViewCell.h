#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <any>

namespace platform::ui {
class Label;
}

// The row a list shows in place of its content when a read failed: the failure text and, under it, that a
// tap tries again.
class QRVLoadFailedTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    static inline const QString kFailureText = QStringLiteral("Đã có lỗi xảy ra, vui lòng thử lại");
    static inline const QString kRetryText = QStringLiteral("Chạm để tải lại");

    QRVLoadFailedTableViewCell();
    ~QRVLoadFailedTableViewCell() override;

    platform::ui::Label* lblMessage = nullptr;
    platform::ui::Label* lblRetry = nullptr;

    static qreal cellHeight(const std::any& modelData) { return 88; }
};
