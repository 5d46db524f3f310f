/*
 * Declares the heading row over the comments, a notice cell with fixed text.
 */
#pragma once

#include "Scenes/QuestionComment/QRVQuestionCommentNoticeTableViewCell.h"

#include <QtGlobal>

#include <any>

// The title over the comments.
class QRVQuestionCommentCommetSectionHeaderTableViewCell : public QRVQuestionCommentNoticeTableViewCell {
    Q_OBJECT
public:
    QRVQuestionCommentCommetSectionHeaderTableViewCell();
    ~QRVQuestionCommentCommetSectionHeaderTableViewCell() override;

    // 56.5 points whatever the model data.
    static qreal cellHeight(const std::any& modelData) { return 56.5; }
};
