#include "QKKit/QKModel.h"
