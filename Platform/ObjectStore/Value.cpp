#include "Platform/ObjectStore/Value.h"
