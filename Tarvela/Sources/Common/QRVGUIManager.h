#pragma once

#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestionType.h"
#include "QKKit/Manager/QKGUIManager.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

class QRVActionTypeProtocol;
class QRVPresentingConfiguration;
class QRVQuestion;

namespace platform::ui {
class TabBarController;
class ViewController;
} // namespace platform::ui

// The program's navigation hub: the screen openings several screens share, the routing of the content
// links of notifications, promotions and offers, and the root screen. Everything is class-level and
// main-thread only. Screens it cannot make (not in their storyboard) are not shown.
class QRVGUIManager : public QKGUIManager {
public:
    // The learning pager's list modes, in the pager's order.
    enum class QuestionLearningUsingMode {
        learningNormal,
        learningWrongQuestionOnly,
        learningNotLearnedQuestionOnly,
        learningMostFailedQuestion,
        learningSpecialQuestion,
        learningBookmarkedQuestion,
        examResult,
    };

    static QRVGUIManager& shared();

    // The main tab bar, stored by the tab bar itself when its view loads. The window owns it; this only
    // points to it.
    QPointer<platform::ui::TabBarController> mainTabBarController;

    // Sign-in, presented full screen from the given screen.
    static void showSignIn(platform::ui::ViewController* fromViewController);
    // The learning pager with the caller's configuration; the arguments are the pager's inputs.
    static void showQuestionLearning(
        QuestionLearningUsingMode usingMode, int initializePageIndex,
        const std::optional<std::vector<std::shared_ptr<QRVQuestion>>>& examResultQuestionList,
        const std::shared_ptr<QRVQuestion>& prePickedQuestion, std::optional<QRVLicenseType> license,
        std::optional<QRVQuestionType> questionType, int questionNumWillLearn,
        const std::shared_ptr<QRVPresentingConfiguration>& configuration);
    // The in-app guide for B1 and B2, an outside page for the other classes; nothing without a stored class.
    static void showPracticalTestGuide(const std::shared_ptr<QRVPresentingConfiguration>& configuration);
    // Always a page sheet presented from the configuration's source screen, keeping its scene source.
    static void show3BuocOnThi(const std::shared_ptr<QRVPresentingConfiguration>& configuration);
    // Follows the item's action link. Anything missing or not found ends the routing silently, except a
    // question link, which says in an alert why its question cannot be opened. A promotion link follows at
    // most one further promotion link, and never one already fetched on the way.
    static void handleAction(const QRVActionTypeProtocol* item,
                             const std::shared_ptr<QRVPresentingConfiguration>& configuration);
    static void showBusinessSubmitForm(const std::shared_ptr<QRVPresentingConfiguration>& configuration);
    // A new main tab bar becomes the window's root.
    static void showRootViewController();

    // The alert of a question link that cannot be opened: its title, and its message for a question the bank
    // holds only for other classes, or for one it does not hold (nullopt: the link names no question number).
    static inline const QString kQuestionCannotOpenTitle = QStringLiteral("Không mở được câu hỏi");
    static QString questionOutsideLicenseMessage(qint64 questionID, QRVLicenseType license);
    static QString questionNotFoundMessage(std::optional<qint64> questionID);
    // The question number of a question link: an optional sign and decimal digits only, within 64 bits.
    static std::optional<qint64> questionIDFromContentID(const QString& contentID);
    // The outside practical-test page of a class; none for the classes with the in-app guide.
    static std::optional<QUrl> practicalTestGuideURL(QRVLicenseType license);
    static QUrl advertisingRateCardURL();

private:
    // A chain of promotion links: the promotions already fetched and how many more may be fetched.
    struct PromotionTrail {
        QStringList visited;
        int remainingFetches = 2;
    };
    static void handleAction(const QRVActionTypeProtocol* item,
                             const std::shared_ptr<QRVPresentingConfiguration>& configuration,
                             PromotionTrail trail);
    static void openQuestion(const std::optional<QString>& contentID,
                             const std::shared_ptr<QRVPresentingConfiguration>& configuration);
    static void openOffer(const std::optional<QString>& contentID,
                          const std::shared_ptr<QRVPresentingConfiguration>& configuration);
    static void openPromotion(const std::optional<QString>& contentID,
                              const std::shared_ptr<QRVPresentingConfiguration>& configuration,
                              PromotionTrail trail);

    QRVGUIManager() = default;
};
