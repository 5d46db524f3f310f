/*
 * Fixes the failure notice: its text, a medium 15-point font, horizontal centring and the
 * secondary colour. The screen handles its tap, and its header gives it a fixed 60-point height.
 */
#include "Scenes/QuestionComment/QRVQuestionCommentLoadFailedTableViewCell.h"

#include "QKKit/Extensions/QKFontExtensions.h"

QRVQuestionCommentLoadFailedTableViewCell::QRVQuestionCommentLoadFailedTableViewCell()
    : QRVQuestionCommentNoticeTableViewCell(QStringLiteral("Không tải được bình luận. Chạm để thử lại."),
                                            QKFontExtensions::font_SystemMedium(15), Qt::AlignHCenter, true) {
}

QRVQuestionCommentLoadFailedTableViewCell::~QRVQuestionCommentLoadFailedTableViewCell() = default;
