/*
 * Builds the storage schema of a province once and returns it on every call. provinceID, name and
 * nameU pass true as the third argument to C::field; objectID does not.
 */
#include "Data/QRVProvince.h"

const QRVStoredClass<QRVProvince>& QRVProvince::storedClass() {
    using C = QRVStoredClass<QRVProvince>;
    static const C c("Province", {
                                     C::field("objectID", &QRVProvince::objectID),
                                     C::field("provinceID", &QRVProvince::provinceID, true),
                                     C::field("name", &QRVProvince::name, true),
                                     C::field("nameU", &QRVProvince::nameU, true),
                                 });
    return c;
}
