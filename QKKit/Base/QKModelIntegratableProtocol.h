#pragma once

#include "QKKit/Base/QKModelableProtocol.h"
#include "QKKit/QKProtocol.h"

#include <memory>

// A screen, cell or view that takes a model. A null pointer is "no model".
class QKModelIntegratableProtocol : public virtual QKProtocol {
public:
    virtual std::shared_ptr<QKModelableProtocol> model() const = 0;
    virtual void setModel(const std::shared_ptr<QKModelableProtocol>& object) = 0;
};
