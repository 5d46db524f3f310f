#pragma once

#include "Data/QRVTextLimits.h"
#include "Platform/UI/Label.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace platform::ui {
class ViewController;
}

// The room a person's text has left under the service's limit, counted as the service counts it (characters
// and lines), shown once the text comes near the limit: the characters left ("200"), or the lines left ("5
// dòng") when those run out first; beyond the limit what is too much, in red with a minus ("−12"). Hidden
// while the text is far from it. Every form that sends a text with a limit shows one beside its input, and
// refuses to send a text over it with tooLongMessage().
class QRVTextRoomLabel : public platform::ui::Label {
    Q_OBJECT
public:
    // Shown within this much of the limit, or a tenth of the limit where that is less.
    static constexpr int kCharactersShownWithin = 200;
    static constexpr int kLinesShownWithin = 5;

    explicit QRVTextRoomLabel(QWidget* parent = nullptr);

    void setLimit(QRVTextLimit limit);
    QRVTextLimit limit() const { return m_limit; }

    void showRoomFor(const QString& text);
    // Shows the room of the input's text as it changes.
    void follow(QPlainTextEdit* input);
    void follow(QLineEdit* input);

    // Why the text cannot be sent, in Vietnamese: "<subject> có tối đa 4.000 ký tự. Vui lòng bớt 12 ký tự
    // rồi gửi lại." (lines alike, or both); none when it fits.
    static std::optional<QString> tooLongMessage(const QString& subject, const QString& text,
                                                 QRVTextLimit limit);
    // A text over the limit is never sent only to be refused: the alert (the title, then why) shows over the
    // screen and the answer is true; a text that fits answers false.
    static bool refuseTooLong(platform::ui::ViewController* from, const QString& title,
                              const QString& subject, const QString& text, QRVTextLimit limit);

    // 4000 as "4.000": the Vietnamese grouping.
    static QString number(qsizetype number);

    // One line's height whatever it shows, also while hidden or empty: the room the counter takes is there
    // before it comes, so that nothing around it moves when it does.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

private:
    QRVTextLimit m_limit;
    int m_lineHeight = 0;
};
