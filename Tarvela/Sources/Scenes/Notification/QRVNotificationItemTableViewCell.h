#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QFont>

#include <any>
#include <memory>

class QLabel;
class QRVNotification;

namespace platform::ui {
class Label;
}

// One notification of the in-app list: a card with the notification's round picture, its title, message and
// publication time. The row's height is measured from the texts before the row exists (see cellHeight).
class QRVNotificationItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVNotificationItemTableViewCell();
    ~QRVNotificationItemTableViewCell() override;

    QWidget* viewRoundedContainer = nullptr;
    QLabel* imgImage = nullptr;
    platform::ui::Label* lblTitle = nullptr;
    platform::ui::Label* lblMessage = nullptr;
    platform::ui::Label* lblPublishTime = nullptr;
    // The shown record, held weakly.
    std::weak_ptr<QRVNotification> notification;

    // Shows the notification; nothing once it has gone.
    void reloadCellContent() override;

    // 0 for anything but a std::shared_ptr<QRVNotification>; otherwise the title's and the message's heights
    // at the screen width less 130, plus 60.
    static qreal cellHeight(const std::any& modelData);

    static QFont titleFont();
    static QFont messageFont();
};
