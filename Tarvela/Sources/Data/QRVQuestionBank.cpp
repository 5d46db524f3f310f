/*
 * Maps the two banks to and from their stored texts. fromRawValue compares the input against
 * rawValue of each case, so "back600" gives bank600, while "bank600" gives none.
 */
#include "Data/QRVQuestionBank.h"

std::optional<QRVQuestionBank> QRVQuestionBank::fromRawValue(const QString& raw) {
    for (QRVQuestionBank bank : allCases()) {
        if (bank.rawValue() == raw)
            return bank;
    }
    return std::nullopt;
}

QString QRVQuestionBank::rawValue() const {
    switch (m_value) {
    case bank450:
        return QStringLiteral("bank450");
    case bank600:
        return QStringLiteral("back600");
    }
    return QString();
}

const std::vector<QRVQuestionBank>& QRVQuestionBank::allCases() {
    static const std::vector<QRVQuestionBank> cases{bank450, bank600};
    return cases;
}
