#pragma once

#include "QKKit/QKProtocol.h"

// Marker of the kinds of presenting sources. The kit's own kind is the enumeration QKCommonPresentingSource;
// a C++ enumeration cannot derive from a class, so this marker is for presenting sources written as classes.
class QKPresentingSourceProtocol : public virtual QKProtocol {};
