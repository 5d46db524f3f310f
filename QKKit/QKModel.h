#pragma once

#include <memory>

// The common base of the plain (not stored) data models.
class QKModel : public std::enable_shared_from_this<QKModel> {
public:
    QKModel() = default;
    virtual ~QKModel() = default;
};
