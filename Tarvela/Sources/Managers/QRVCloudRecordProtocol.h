#pragma once

#include "Platform/Cloud/DocumentSnapshot.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A cloud record that a list pages through. A record read from a document keeps the document's identifier and
// the document itself, which serves as the cursor of the next page; a record the program builds for writing
// has neither.
class QRVCloudRecordProtocol {
public:
    virtual ~QRVCloudRecordProtocol() = default;

    std::optional<QString> documentID;
    std::optional<platform::cloud::DocumentSnapshot> documentSnapshot;
    std::optional<QDateTime> createAt;
};
