/*
 * Describes how a district row is stored: the stored class name and the column each member maps
 * to, with objectID as the only field given without the third argument. The table is built once,
 * on the first call, and then shared by every later call.
 */
#include "Data/QRVDistrict.h"

const QRVStoredClass<QRVDistrict>& QRVDistrict::storedClass() {
    using C = QRVStoredClass<QRVDistrict>;
    static const C c("District", {
                                     C::field("objectID", &QRVDistrict::objectID),
                                     C::field("provinceID", &QRVDistrict::provinceID, true),
                                     C::field("districtID", &QRVDistrict::districtID, true),
                                     C::field("name", &QRVDistrict::name, true),
                                     C::field("nameU", &QRVDistrict::nameU, true),
                                 });
    return c;
}
