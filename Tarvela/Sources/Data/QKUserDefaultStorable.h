#pragma once

#include "QKKit/QKProtocol.h"

#include <QString>
#include <QVariant>

// A value that the settings store can read and write: its key, the value to store (an invalid QVariant stands
// for no value and removes the entry) and whether the store keeps it in its cache.
class QKUserDefaultStorable : public QKProtocol {
public:
    virtual QString key() const = 0;
    virtual QVariant value() const = 0;
    virtual bool shouldCache() const = 0;
};
