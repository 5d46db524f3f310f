#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"
#include "Platform/UI/Color.h"

#include <QFont>

namespace platform::ui {
class Label;
}

// A row of two wrapping texts, one over the other, 13 points in from either edge. Rows of this kind
// differ only in their fonts, the second text's colour and the room around and between the texts,
// so the height a row needs can be measured from its texts before the row exists.
class QRVTwoTextTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    static constexpr qreal kLineSpaceFactor = 0.3;
    static constexpr qreal kHorizontalInset = 13;

    struct Look {
        QFont nameFont;
        QFont fineDescFont;
        platform::ui::Color fineDescColor;
        qreal top = 0;
        qreal gap = 0;
        qreal bottom = 0;
    };

    ~QRVTwoTextTableViewCell() override;

    platform::ui::Label* lblName = nullptr;
    platform::ui::Label* lblFineDesc = nullptr;

protected:
    explicit QRVTwoTextTableViewCell(const Look& look);

    void showTexts(const QString& name, const QString& fineDesc);

    // top + the first text's height + gap + the second's + bottom, the texts measured at the screen
    // width less both insets.
    static qreal heightForTexts(const Look& look, const QString& name, const QString& fineDesc);
};
