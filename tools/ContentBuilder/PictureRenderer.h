#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// Draws the pictures of the sample content from a short description, so the sources stay readable JSON:
// {"shape": "circle-red", "text": "P.102", "width": 240, "height": 240}.
// Needs a QGuiApplication (fonts); the builder runs on the offscreen platform.
class PictureRenderer {
public:
    // The shapes a description may name.
    static const QStringList& shapes();

    // The picture as PNG bytes, or absent with the reason in `error` when the description is not valid.
    static std::optional<QByteArray> render(const QJsonObject& description, QString* error);
};
