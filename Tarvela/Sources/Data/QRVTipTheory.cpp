/*
 * Declares the TipTheory schema of five non-optional text fields, so each stored value is read
 * with toText and none can be nullopt.
 */
#include "Data/QRVTipTheory.h"

const QRVStoredClass<QRVTipTheory>& QRVTipTheory::storedClass() {
    using C = QRVStoredClass<QRVTipTheory>;
    static const C c("TipTheory", {
                                      C::field("objectID", &QRVTipTheory::objectID),
                                      C::field("title", &QRVTipTheory::title),
                                      C::field("content", &QRVTipTheory::content),
                                      C::field("titleU", &QRVTipTheory::titleU),
                                      C::field("contentU", &QRVTipTheory::contentU),
                                  });
    return c;
}
