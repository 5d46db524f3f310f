#pragma once

#include "QKKit/QKProtocol.h"

// Marker of the kit's interfaces that only objects (screens, cells, views, records) implement.
class QKObjectProtocol : public virtual QKProtocol {};
