#include "Platform/ObjectStore/Schema.h"
