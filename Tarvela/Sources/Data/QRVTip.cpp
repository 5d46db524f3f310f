/*
 * Declares the Tip schema: eight unindexed fields, bound in the order fromObject reads stored
 * values and toValues writes them.
 */
#include "Data/QRVTip.h"

const QRVStoredClass<QRVTip>& QRVTip::storedClass() {
    using C = QRVStoredClass<QRVTip>;
    // A static local, so the description is built once, on the first call, and shared afterwards.
    static const C c("Tip", {
                                C::field("objectID", &QRVTip::objectID),
                                C::field("categoryID", &QRVTip::categoryID),
                                C::field("tipType", &QRVTip::tipType),
                                C::field("sortIndex", &QRVTip::sortIndex),
                                C::field("content", &QRVTip::content),
                                C::field("contentU", &QRVTip::contentU),
                                C::field("desc", &QRVTip::desc),
                                C::field("descU", &QRVTip::descU),
                            });
    return c;
}
