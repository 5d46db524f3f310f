#pragma once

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
