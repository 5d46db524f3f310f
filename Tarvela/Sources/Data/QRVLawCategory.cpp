/*
 * Gives the storage schema of a law category: on its first call storedClass() builds one
 * "LawCategory" class that binds six column names to the members of the same names, and every call
 * returns that same static instance.
 */
#include "Data/QRVLawCategory.h"

const QRVStoredClass<QRVLawCategory>& QRVLawCategory::storedClass() {
    using C = QRVStoredClass<QRVLawCategory>;
    static const C c("LawCategory", {
                                        C::field("objectID", &QRVLawCategory::objectID),
                                        C::field("lawType", &QRVLawCategory::lawType),
                                        C::field("catID", &QRVLawCategory::catID),
                                        C::field("sortIndex", &QRVLawCategory::sortIndex),
                                        C::field("name", &QRVLawCategory::name),
                                        C::field("nameU", &QRVLawCategory::nameU),
                                    });
    return c;
}
