#pragma once

#include "Data/QRVStoredObject.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A traffic sign of the sign content file.
class QRVSign : public QRVStoredObject {
  public:
    QString objectID;
    std::optional<QString> signID; // the key that question sign references point to
    qint64 signType = 0;           // QRVSignType raw value
    qint64 sortIndex = 0;
    QString name;
    std::optional<QString> desc;
    QString nameU;
    std::optional<QString> descU;
    // imageData2x and imageData3x are Bytes fields: see the members of the same names.

    // The picture every screen shows, read from the file the first time it is asked for.
    std::optional<QByteArray> imageData2x() const;
    std::optional<QByteArray> imageData3x() const;

    static const QRVStoredClass<QRVSign>& storedClass();

  private:
    mutable std::optional<std::optional<QByteArray>> m_imageData2x;
    mutable std::optional<std::optional<QByteArray>> m_imageData3x;
};
