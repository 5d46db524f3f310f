#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QtGlobal>

#include <any>

namespace platform::ui {
class Label;
}

// A button-like row that leads to a question's comments, with a "new" badge.
class QRVQuestionCommentsShortcutTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVQuestionCommentsShortcutTableViewCell();
    ~QRVQuestionCommentsShortcutTableViewCell() override;

    // Outlets.
    QWidget* viewButtonContainer = nullptr;
    platform::ui::Label* lblTitle = nullptr;
    QWidget* viewBadgeNew = nullptr;

    static qreal cellHeight(const std::any& modelData) { return 60; }
};
