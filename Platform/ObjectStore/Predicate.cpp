#include "Platform/ObjectStore/Predicate.h"
