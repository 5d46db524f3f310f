/*
 * Gives the storage schema of a common law category: on its first call storedClass() builds one
 * "LawCommonCategory" class that binds five column names to the members of the same names, and
 * every call returns a reference to that static instance.
 */
#include "Data/QRVLawCommonCategory.h"

const QRVStoredClass<QRVLawCommonCategory>& QRVLawCommonCategory::storedClass() {
    using C = QRVStoredClass<QRVLawCommonCategory>;
    static const C c("LawCommonCategory", {
                                              C::field("objectID", &QRVLawCommonCategory::objectID),
                                              C::field("catID", &QRVLawCommonCategory::catID),
                                              C::field("sortIndex", &QRVLawCommonCategory::sortIndex),
                                              C::field("name", &QRVLawCommonCategory::name),
                                              C::field("nameU", &QRVLawCommonCategory::nameU),
                                          });
    return c;
}
