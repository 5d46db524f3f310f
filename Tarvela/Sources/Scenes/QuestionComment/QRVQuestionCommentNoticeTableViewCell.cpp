/*
 * Base of the one-message rows: a wrapping label that fills the content view inside 16-point side
 * margins and 8-point top and bottom margins. Its font, alignment and colour are picked by the
 * subclass at construction.
 */
#include "Scenes/QuestionComment/QRVQuestionCommentNoticeTableViewCell.h"

#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"

#include <QVBoxLayout>

QRVQuestionCommentNoticeTableViewCell::QRVQuestionCommentNoticeTableViewCell(const QString& text,
                                                                             const QFont& font,
                                                                             Qt::Alignment alignment,
                                                                             bool secondary) {
    setSelectionStyle(SelectionStyle::None);
    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(16, 8, 16, 8);
    lblTitle = new platform::ui::Label(text, contentView());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(font);
    lblTitle->setNumberOfLines(0);
    // The caller's alignment sets only the horizontal side; vertical centring is always added.
    lblTitle->setAlignment(alignment | Qt::AlignVCenter);
    // When secondary is set, the dimmer label colour is used, as the failure row does.
    lblTitle->setTextColor(secondary ? QKColorExtensions::qk_labelSecondary()
                                     : QKColorExtensions::qk_label());
    layout->addWidget(lblTitle);
}

QRVQuestionCommentNoticeTableViewCell::~QRVQuestionCommentNoticeTableViewCell() = default;
