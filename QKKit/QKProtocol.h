#pragma once

// The kit's root marker: every protocol of the kit refines it.
class QKProtocol {
public:
    virtual ~QKProtocol() = default;
};
