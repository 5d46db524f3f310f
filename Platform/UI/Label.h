#pragma once

#include "Platform/Foundation/AttributedText.h"
#include "Platform/UI/Color.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

namespace platform::ui {

// A text label as the phone draws it: a plain text in the label's font, colour and alignment, or an
// attributed text with its own; any number of lines (0: as many as the text needs), words wrapped, and the
// last line ending in "…" when the text does not fit. sizeThatFits() measures exactly what paintEvent()
// draws.
class Label : public QWidget {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    const std::optional<platform::AttributedText>& attributedText() const { return m_attributed; }
    void setAttributedText(const std::optional<platform::AttributedText>& text);
    static constexpr char16_t kAttachmentCharacter = 0xFFFC;
    void setAttributedText(const std::optional<platform::AttributedText>& text,
                           const QList<QPixmap>& attachments);
    const QList<QPixmap>& textAttachments() const { return m_attachments; }

    void setTextColor(const Color& color);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);

    // The size the text needs when it may be at most this wide (and, unless 0 lines, at most numberOfLines
    // high).
    QSizeF sizeThatFits(qreal width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look {
        QString text;
        QFont font;
        Qt::Alignment alignment;
        qreal lineSpacing;
    };
    Look look() const;
    void changed();

    QString m_text;
    std::optional<platform::AttributedText> m_attributed;
    QList<QPixmap> m_attachments;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_lines = 1;
};

} // namespace platform::ui
