#include "Data/QRVModel.h"

// Defines the destructor out of line; it adds nothing beyond destroying the QKModel base.
QRVModel::~QRVModel() = default;
