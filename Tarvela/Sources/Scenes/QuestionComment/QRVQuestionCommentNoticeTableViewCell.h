#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QFont>
#include <QString>

namespace platform::ui {
class Label;
}

// A comment-screen row that only says something: one centred or leading text of its own, in a fixed height.
class QRVQuestionCommentNoticeTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    ~QRVQuestionCommentNoticeTableViewCell() override;

    platform::ui::Label* lblTitle = nullptr;

protected:
    QRVQuestionCommentNoticeTableViewCell(const QString& text, const QFont& font, Qt::Alignment alignment,
                                          bool secondary);
};
