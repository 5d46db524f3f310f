#pragma once

#include "Scenes/QuestionComment/QRVQuestionCommentNoticeTableViewCell.h"

#include <QtGlobal>

#include <any>

// The row of a page that did not load; the screen asks for it again when it is tapped.
class QRVQuestionCommentLoadFailedTableViewCell : public QRVQuestionCommentNoticeTableViewCell {
    Q_OBJECT
public:
    QRVQuestionCommentLoadFailedTableViewCell();
    ~QRVQuestionCommentLoadFailedTableViewCell() override;

    static qreal cellHeight(const std::any& modelData) { return 60; }
};
