#pragma once

#include "Platform/ObjectStore/Schema.h"

#include <vector>

// Every stored class of the program: the whole schema that each content file and the user-history file hold.
class QRVStoredClasses {
  public:
    static const std::vector<platform::store::Schema>& allSchemas();
};
