#pragma once

#include "Scenes/QuestionComment/QRVQuestionCommentNoticeTableViewCell.h"

#include <QtGlobal>

#include <any>

// The row of a question nobody has commented on yet.
class QRVQuestionCommentEmptyLabelTableViewCell : public QRVQuestionCommentNoticeTableViewCell {
    Q_OBJECT
public:
    QRVQuestionCommentEmptyLabelTableViewCell();
    ~QRVQuestionCommentEmptyLabelTableViewCell() override;

    static qreal cellHeight(const std::any& modelData) { return 114; }
};
