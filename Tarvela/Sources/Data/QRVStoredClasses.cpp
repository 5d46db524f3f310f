/*
 * Collects the schema of every stored class into one list, taken from each class's static
 * storedClass description.
 */
#include "Data/QRVStoredClasses.h"

#include "Data/QRVDistrict.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamQuestion.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVLaw.h"
#include "Data/QRVLawCategory.h"
#include "Data/QRVLawCommonCategory.h"
#include "Data/QRVProvince.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionBookmark.h"
#include "Data/QRVQuestionHistory.h"
#include "Data/QRVQuestionSignReference.h"
#include "Data/QRVSign.h"
#include "Data/QRVTip.h"
#include "Data/QRVTipCategory.h"
#include "Data/QRVTipTheory.h"
#include "Data/QRVWard.h"

const std::vector<platform::store::Schema>& QRVStoredClasses::allSchemas() {
    // A function-local static, so it is built on the first call. Each storedClass static is
    // initialised by its own call, so initialisation order across files does not matter. A class
    // left out of this list has no schema here.
    static const std::vector<platform::store::Schema> schemas{
        QRVQuestion::storedClass().schema(),
        QRVExam::storedClass().schema(),
        QRVExamQuestion::storedClass().schema(),
        QRVQuestionHistory::storedClass().schema(),
        QRVQuestionBookmark::storedClass().schema(),
        QRVExamResultRealm::storedClass().schema(),
        QRVSign::storedClass().schema(),
        QRVQuestionSignReference::storedClass().schema(),
        QRVTipCategory::storedClass().schema(),
        QRVTip::storedClass().schema(),
        QRVTipTheory::storedClass().schema(),
        QRVLaw::storedClass().schema(),
        QRVLawCategory::storedClass().schema(),
        QRVLawCommonCategory::storedClass().schema(),
        QRVProvince::storedClass().schema(),
        QRVDistrict::storedClass().schema(),
        QRVWard::storedClass().schema(),
    };
    // Returns a reference to the same vector on every call.
    return schemas;
}
