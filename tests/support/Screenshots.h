#pragma once

#include "Platform/UI/Label.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>

// Whether the font has a glyph for every visible letter of the text (no boxes in place of Vietnamese
// letters).
inline bool fontCovers(const QFont& font, const QString& text) {
    const QRawFont raw = QRawFont::fromFont(font);
    for (QChar c : text)
        if (!c.isSpace() && !raw.supportsCharacter(c))
            return false;
    return true;
}

// Marks a text may carry that the label's own font lacks and another font draws, so they need no glyph of it.
inline const QString& fallbackMarks() {
    static const QString marks = QString(QChar(0x30FB)); // the directory's separator dot
    return marks;
}

// The label has the room its text needs (its height, give or take slack for layouts in fractions of a
// point, and its width when it is one line) in a font that has all its letters. Pictures set in the text
// are no letters.
inline void expectLabelReadable(const platform::ui::Label* label, qreal slack = 0) {
    QString text = label->text();
    text.remove(QChar(platform::ui::Label::kAttachmentCharacter));
    for (QChar mark : fallbackMarks())
        text.remove(mark);
    EXPECT_LE(label->sizeThatFits(label->width()).height(), label->height() + slack) << text.toStdString();
    if (label->numberOfLines() == 1) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << "cut: " << text.toStdString();
    }
    EXPECT_TRUE(fontCovers(label->font(), text)) << text.toStdString();
}

// Every label of the window with a text on screen is readable, and there are at least atLeast of them.
inline void expectLabelsReadable(QWidget* window, int atLeast) {
    int checked = 0;
    for (platform::ui::Label* label : window->findChildren<platform::ui::Label*>()) {
        if (!label->isVisible() || label->text().isEmpty() ||
            !label->visibleRegion().boundingRect().intersects(label->rect()))
            continue;
        expectLabelReadable(label);
        ++checked;
    }
    EXPECT_GE(checked, atLeast);
}

// Every label with a text on screen is drawn in a colour of its look: light text on dark, dark on light.
inline void expectLabelsInLook(QWidget* window, bool dark) {
    for (platform::ui::Label* label : window->findChildren<platform::ui::Label*>()) {
        if (!label->isVisible() || label->text().isEmpty() ||
            !label->visibleRegion().boundingRect().intersects(label->rect()))
            continue;
        const int lightness = label->palette().color(QPalette::WindowText).lightness();
        if (dark) {
            EXPECT_GT(lightness, 100) << label->text().toStdString();
        } else {
            EXPECT_LT(lightness, 170) << label->text().toStdString();
        }
    }
}

// Renders the window at twice its size into build/screenshots/<name>, for a person to look at.
inline void saveScreenshot(QWidget* window, const QString& name) {
    QImage image(window->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    window->render(&image);
    const QString dir = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(dir);
    const QString path = QDir(dir).absoluteFilePath(name);
    ASSERT_TRUE(image.save(path));
    std::cout << "screenshot: " << QDir::cleanPath(path).toStdString() << std::endl;
}
