#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QtGlobal>

#include <any>
#include <memory>

class QRVComment;
class QRVLearningImageView;

namespace platform::ui {
class Label;
}

// One comment: the author's avatar beside a bubble with the author's name, the date and the text. Also the
// row of the administrators' comment list.
class QRVQuestionCommentItemTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    // The text is as wide as the screen less this; the rest of the row is a fixed part.
    static constexpr qreal kContentWidthInset = 84;
    static constexpr qreal kFixedHeight = 41.5 + 8 + 2 + 10;
    static inline const QString kAvatarPlaceholderName = QStringLiteral("icon_avatar_placeholder");

    QRVQuestionCommentItemTableViewCell();
    ~QRVQuestionCommentItemTableViewCell() override;

    // Outlets.
    QRVLearningImageView* imgUserAvatar = nullptr;
    QWidget* viewTextContainer = nullptr;
    platform::ui::Label* lblUserName = nullptr;
    platform::ui::Label* lblCommentInfo = nullptr;
    platform::ui::Label* lblCommentContent = nullptr;

    std::shared_ptr<QRVComment> comment() const { return m_comment.lock(); }
    void setComment(const std::shared_ptr<QRVComment>& comment) { m_comment = comment; }

    void reloadCellContent() override;
    void resetCellContent() override {}
    void setUpDataBinding() override {}
    // For a comment (std::shared_ptr<QRVComment>): its text measured at the screen width less 84 on the
    // content label of one measuring cell, plus 61.5; 0 for anything else.
    static qreal cellHeight(const std::any& modelData);

    // The picture shown while an author has no avatar or it is still loading.
    static QPixmap avatarPlaceholder();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    std::weak_ptr<QRVComment> m_comment;
};
