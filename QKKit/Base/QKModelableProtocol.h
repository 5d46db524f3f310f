#pragma once

#include "QKKit/QKProtocol.h"

// Marker of every value that may be handed to a screen, cell or view as its model. Models travel as
// std::shared_ptr; whoever shows one keeps a std::weak_ptr.
class QKModelableProtocol : public virtual QKProtocol {};
