/*
 * Builds the line above a question: a plain text that holds one attachment character per mark,
 * plus the image names for those marks in the same order. showIn turns the names into pixmaps and
 * hands both to a label. make chooses the marks. A critical mark goes in front when the current
 * bank is bank600 and the learned licence lists the question ID. In learning mode a stored history
 * adds a right or wrong mark, in exam review the result state chooses one, and exam mode adds
 * none.
 */
#include "Scenes/LearningScreen/Cells/QRVQuestionNumberLine.h"

#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionHistory.h"
#include "Platform/UI/Label.h"
#include "Scenes/LearningScreen/Cells/QRVLearningIcon.h"

#include <algorithm>

namespace {

// The four icon names of one mark size.
struct MarkNames {
    const char* critical;
    const char* correct;
    const char* fail;
    const char* warning;
};

// Any size other than verySmall gets the small set.
const MarkNames& markNames(QRVQuestionNumberLine::MarkSize size) {
    static const MarkNames verySmall{"icon_cat_SpecialQuestion_VerySmall", "icon_correct_verySmall",
                                     "icon_fail_verySmall", "icon_warning_verySmall"};
    static const MarkNames small{"icon_cat_SpecialQuestion_Medium", "icon_correct_small", "icon_fail_small",
                                 "icon_warning_small"};
    return size == QRVQuestionNumberLine::MarkSize::verySmall ? verySmall : small;
}

// False when no bank is chosen, the bank is not bank600, or no licence is being learned; otherwise
// it checks the licence's special IDs.
bool isCriticalForLearnedLicence(const QRVQuestion& question) {
    const std::optional<QRVQuestionBank> bank = QRVConfigurationManager::shared().curQuestionBank;
    if (!bank || bank->value() != QRVQuestionBank::bank600)
        return false;
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    if (!license)
        return false;
    const std::vector<qint64>& critical = license->specialQuestionIDs();
    return std::find(critical.begin(), critical.end(), question.questionID) != critical.end();
}

} // namespace

QRVQuestionNumberLine QRVQuestionNumberLine::make(const QRVQuestion& question, int questionIndex,
                                                  int totalQuestion, QRVQuestionViewMode mode,
                                                  MarkSize size) {
    const MarkNames& names = markNames(size);
    const QChar attachment(platform::ui::Label::kAttachmentCharacter);
    QRVQuestionNumberLine line;
    // Each call adds exactly one attachment character and one name, which keeps the n-th character
    // paired with the n-th image.
    auto addImage = [&line, attachment](const char* name) {
        line.text += attachment;
        line.imageNames.append(QString::fromLatin1(name));
    };
    if (isCriticalForLearnedLicence(question)) {
        addImage(names.critical);
        line.text += QLatin1Char(' ');
    }
    // questionIndex counts from zero: index 2 of 25 shows "Câu 3/25".
    line.text += QStringLiteral("Câu %1/%2").arg(questionIndex + 1).arg(totalQuestion);
    switch (mode) {
    case QRVQuestionViewMode::learning:
        if (const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning()) {
            if (const auto history =
                    QRVDatabaseManager::shared().questionHistory(*license, question.questionID)) {
                line.text += QStringLiteral(" | đã học ");
                // A single recorded wrong answer turns the mark to fail. Without a history, or
                // without a licence, nothing is appended.
                addImage(history->wrongCount < 1 ? names.correct : names.fail);
            }
        }
        break;
    case QRVQuestionViewMode::exam:
        break;
    case QRVQuestionViewMode::examReview:
        line.text += QStringLiteral(" | kết quả ");
        switch (question.resultState) {
        case QRVQuestion::ResultState::userNotPick:
            addImage(names.warning);
            break;
        case QRVQuestion::ResultState::correct:
            addImage(names.correct);
            break;
        case QRVQuestion::ResultState::missingCorrectOptions:
        case QRVQuestion::ResultState::fail:
            addImage(names.fail);
            break;
        }
        break;
    }
    return line;
}

// A null label is ignored. The pixmaps are looked up in imageNames order to match the attachment
// characters.
void QRVQuestionNumberLine::showIn(platform::ui::Label* label, const QFont& font) const {
    if (!label)
        return;
    platform::AttributedText attributed;
    attributed.text = text;
    attributed.font = font;
    QList<QPixmap> images;
    for (const QString& name : imageNames)
        images.append(QRVLearningIcon::named(name));
    label->setAttributedText(attributed, images);
}
