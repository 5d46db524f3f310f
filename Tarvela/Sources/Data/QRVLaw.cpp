/*
 * Describes how a law record is read from storage: storedClass() builds, on its first call, one
 * QRVStoredClass named "Law" that binds each column name to the QRVLaw member of the same name,
 * and every call returns that same static instance.
 */
#include "Data/QRVLaw.h"

const QRVStoredClass<QRVLaw>& QRVLaw::storedClass() {
    using C = QRVStoredClass<QRVLaw>;
    static const C c("Law", {
                                C::field("objectID", &QRVLaw::objectID),
                                C::field("lawType", &QRVLaw::lawType),
                                C::field("catID", &QRVLaw::catID),
                                C::field("commonCatID", &QRVLaw::commonCatID),
                                C::field("name", &QRVLaw::name),
                                C::field("nameU", &QRVLaw::nameU),
                                C::field("fineDesc", &QRVLaw::fineDesc),
                                C::field("fineDescU", &QRVLaw::fineDescU),
                                C::field("lawReference", &QRVLaw::lawReference),
                                C::field("lawReferenceU", &QRVLaw::lawReferenceU),
                            });
    return c;
}
