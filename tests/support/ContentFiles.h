#pragma once

#include "Platform/ObjectStore/Database.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Small content files for tests, written the way the content builder writes them: a fresh encrypted file of
// schema version 1, filled in one transaction.
inline void writeContentFile(const QString& path, const QByteArray& key,
                             const std::vector<platform::store::Schema>& schemas,
                             const std::function<void(platform::store::WriteTransaction&)>& fill) {
    QFile::remove(path);
    platform::store::OpenOptions options;
    options.path = path;
    options.key = key;
    options.readOnly = false;
    options.schemaVersion = 1;
    options.schemas = schemas;
    QString error;
    auto db = platform::store::Database::open(options, &error);
    ASSERT_TRUE(db) << error.toStdString();
    ASSERT_TRUE(db->write([&fill](platform::store::WriteTransaction& tx) {
        fill(tx);
        return true;
    }));
}

// Adds one stored object; `bytesField` gets `bytes` (pictures are not part of an object's plain values).
template <class T>
bool addStoredObject(platform::store::WriteTransaction& tx, const T& object, const QString& bytesField = {},
                     const QByteArray& bytes = {}) {
    std::vector<platform::store::Value> values = T::storedClass().toValues(object);
    if (!bytesField.isEmpty())
        values[std::size_t(T::storedClass().schema().indexOf(bytesField))] = bytes;
    return tx.add(T::storedClass().className(), values);
}

// A PNG of one colour, as a content file stores a picture.
inline QByteArray pngBytes(const QColor& color, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
