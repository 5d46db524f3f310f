#pragma once

// The program's root marker for interfaces that only objects (records, cells, screens) implement.
class QRVObjectProtocol {
public:
    virtual ~QRVObjectProtocol() = default;
};
