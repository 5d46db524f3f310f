#include "Platform/ObjectStore/Database.h"
