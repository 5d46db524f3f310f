/*
 * Declares the Ward schema. Every field except objectID passes true as the indexed argument of
 * field.
 */
#include "Data/QRVWard.h"

const QRVStoredClass<QRVWard>& QRVWard::storedClass() {
    using C = QRVStoredClass<QRVWard>;
    // Built once, on the first call, and returned by reference.
    static const C c("Ward", {
                                 C::field("objectID", &QRVWard::objectID),
                                 C::field("provinceID", &QRVWard::provinceID, true),
                                 C::field("districtID", &QRVWard::districtID, true),
                                 C::field("wardID", &QRVWard::wardID, true),
                                 C::field("name", &QRVWard::name, true),
                                 C::field("nameU", &QRVWard::nameU, true),
                             });
    return c;
}
