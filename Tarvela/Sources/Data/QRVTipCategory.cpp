/*
 * Declares the TipCategory schema: six unindexed fields whose order fixes which stored value fills
 * each member when a category is read or written.
 */
#include "Data/QRVTipCategory.h"

const QRVStoredClass<QRVTipCategory>& QRVTipCategory::storedClass() {
    using C = QRVStoredClass<QRVTipCategory>;
    // Built once, on the first call; reordering these entries changes which stored column fills
    // each member.
    static const C c("TipCategory", {
                                        C::field("objectID", &QRVTipCategory::objectID),
                                        C::field("categoryID", &QRVTipCategory::categoryID),
                                        C::field("tipType", &QRVTipCategory::tipType),
                                        C::field("sortIndex", &QRVTipCategory::sortIndex),
                                        C::field("name", &QRVTipCategory::name),
                                        C::field("nameU", &QRVTipCategory::nameU),
                                    });
    return c;
}
