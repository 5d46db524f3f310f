/*
 * Makes the row for a thread with no comments: a fixed two-line invitation in 15-point regular,
 * centred, passed to the notice cell with its last flag true.
 */
#include "Scenes/QuestionComment/QRVQuestionCommentEmptyLabelTableViewCell.h"

#include "QKKit/Extensions/QKFontExtensions.h"

QRVQuestionCommentEmptyLabelTableViewCell::QRVQuestionCommentEmptyLabelTableViewCell()
    : QRVQuestionCommentNoticeTableViewCell(
          QStringLiteral("Chưa có bình luận nào.\nHãy là người đầu tiên chia sẻ ý kiến!"),
          QKFontExtensions::font_SystemRegular(15), Qt::AlignHCenter, true) {}

QRVQuestionCommentEmptyLabelTableViewCell::~QRVQuestionCommentEmptyLabelTableViewCell() = default;
