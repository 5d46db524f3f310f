/*
 * Makes the comment section's title row: a fixed heading in 20-point bold, left-aligned, passed to
 * the notice cell with its last flag false.
 */
#include "Scenes/QuestionComment/QRVQuestionCommentCommetSectionHeaderTableViewCell.h"

#include "QKKit/Extensions/QKFontExtensions.h"

QRVQuestionCommentCommetSectionHeaderTableViewCell::QRVQuestionCommentCommetSectionHeaderTableViewCell()
    : QRVQuestionCommentNoticeTableViewCell(QStringLiteral("Tất cả bình luận"),
                                            QKFontExtensions::font_SystemBold(20), Qt::AlignLeft, false) {}

QRVQuestionCommentCommetSectionHeaderTableViewCell::~QRVQuestionCommentCommetSectionHeaderTableViewCell() =
    default;
