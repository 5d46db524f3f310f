/*
 * Routes the program's navigation. Screens are instantiated from storyboards by identifier, marked
 * to hide the tab bar, and handed to showViewController with a presenting configuration.
 * handleAction dispatches an action-bearing record by its action type, and internal content goes
 * to openQuestion, openPromotion or openOffer. Promotions and offers are fetched asynchronously
 * behind an indicator mask that each callback hides. Promotion fetches carry a PromotionTrail of
 * visited identifiers and a remaining-fetch count, so a chain of promotions that point at each
 * other stops.
 */
#include "Common/QRVGUIManager.h"

#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoreLinks.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVActionTypeProtocol.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVOffer.h"
#include "Managers/QRVPromotionAd.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewController.h"
#include "QKKit/Extensions/QKApplicationExtensions.h"
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"
#include "Scenes/Offer/QRVOfferArticleDetailViewController.h"

#include <QUrlQuery>

using platform::ui::ViewController;

namespace {

// A question link opens the pager over every topic with room for the whole bank.
constexpr int kQuestionLinkQuestionNumWillLearn = 999;
// The hosted database refuses longer document identifiers.
constexpr int kMaxDocumentIDBytes = 1500;

// This path is turned into a full address by QRVStoreLinks::makerWebPage in
// advertisingRateCardURL.
const QString kRateCardPath = QStringLiteral("/gplx/rate_card");

// The screens the hub opens, with their storyboard identifiers (their class names).
const QString kAuthMainMaster = QStringLiteral("QRVAuthMainMasterViewController");
const QString kQuestionLearningMaster = QStringLiteral("QRVQuestionLearningMasterViewController");
const QString kTipPractice = QStringLiteral("QRVTipPracticeViewController");
const QString k3BuocOnThiMaster = QStringLiteral("QRV3BuocOnThiMasterViewController");
const QString kBusinessSubmitForm = QStringLiteral("QRVBusinessSubmitBusinessFormViewController");
const QString kTabBar = QStringLiteral("QRVTabBarViewController");

// A screen pushed or presented by the hub hides the tab bar while it is on a stack.
std::unique_ptr<ViewController> makeScreen(QRVStoryboard storyboard, const QString& identifier) {
    // The storyboard can return null for an unknown identifier. In that case the flag is skipped
    // and null is returned, and callers test for it before showing.
    std::unique_ptr<ViewController> screen = storyboard.storyboard().instantiateViewController(identifier);
    if (screen)
        screen->setHidesBottomBarWhenPushed(true);
    return screen;
}

void showScreen(QRVStoryboard storyboard, const QString& identifier,
                const std::shared_ptr<QKPresentingConfigurationProtocol>& configuration) {
    if (auto screen = makeScreen(storyboard, identifier))
        QRVGUIManager::showViewController(std::move(screen), configuration);
}

// An identifier the hosted database could look up; anything else is not asked for at all.
bool isDocumentID(const QString& text) {
    // The byte limit counts UTF-8 bytes, not characters. For example, 600 characters that take
    // three bytes each make 1800 bytes and are refused. "a/b" is refused for its slash, and an
    // empty text is refused too.
    return !text.isEmpty() && !text.contains(QLatin1Char('/')) && text.toUtf8().size() <= kMaxDocumentIDBytes;
}

QUrl searchPage(const QString& address, const QString& queryKey, const QString& words) {
    // setQuery replaces any query the address already had, so the search words become its only
    // item.
    QUrl url(address);
    QUrlQuery query;
    query.addQueryItem(queryKey, words);
    url.setQuery(query);
    return url;
}

QUrl articleSearch(const QString& site, const QString& words) {
    return searchPage(site, QStringLiteral("q"), words);
}

QUrl videoSearch(const QString& words) {
    return searchPage(QStringLiteral("https://www.youtube.com/results"), QStringLiteral("search_query"),
                      words);
}

// A question link that cannot be opened says why rather than leaving the tap without an answer.
void tellQuestionCannotOpen(const QString& message) {
    ViewController* top = QKApplicationExtensions::topMostViewController();
    // A screen outside any window cannot present, so in that case the message is dropped.
    if (!top || !top->window())
        return;
    top->present(
        QKGUIManager::alert(QRVGUIManager::kQuestionCannotOpenTitle, message, {QStringLiteral("OK")}, {}),
        true);
}

} // namespace

QRVGUIManager& QRVGUIManager::shared() {
    static QRVGUIManager manager;
    return manager;
}

void QRVGUIManager::showSignIn(ViewController* fromViewController) {
    // The sign-in flow is always modal over the given screen and carries no scene source.
    showScreen(QRVStoryboard::auth, kAuthMainMaster,
               std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::modalView,
                                                            fromViewController, std::nullopt));
}

void QRVGUIManager::showQuestionLearning(
    QuestionLearningUsingMode usingMode, int initializePageIndex,
    const std::optional<std::vector<std::shared_ptr<QRVQuestion>>>& examResultQuestionList,
    const std::shared_ptr<QRVQuestion>& prePickedQuestion, std::optional<QRVLicenseType> license,
    std::optional<QRVQuestionType> questionType, int questionNumWillLearn,
    const std::shared_ptr<QRVPresentingConfiguration>& configuration) {
    std::unique_ptr<ViewController> screen = makeScreen(QRVStoryboard::learning, kQuestionLearningMaster);
    if (!screen)
        return;
    // A stand-in registered under the pager's name is shown as it is.
    if (auto* pager = qobject_cast<QRVQuestionLearningMasterViewController*>(screen.get())) {
        // These fields are copied onto the pager before it is shown, so they are in place when it
        // loads.
        pager->usingMode = usingMode;
        pager->initializePageIndex = initializePageIndex;
        pager->examResultQuestionList = examResultQuestionList;
        pager->prePickedQuestion = prePickedQuestion;
        pager->license = license;
        pager->questionType = questionType;
        pager->questionNumWillLearn = questionNumWillLearn;
    }
    showViewController(std::move(screen), configuration);
}

void QRVGUIManager::showPracticalTestGuide(const std::shared_ptr<QRVPresentingConfiguration>& configuration) {
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    // If no licence class is chosen, nothing opens.
    if (!license)
        return;
    // When a licence class has a search page, the guide opens in the external browser. Only when
    // there is none (otoB1, otoB2) does the in-app practice screen open.
    if (const std::optional<QUrl> url = practicalTestGuideURL(*license)) {
        showExternalBrowserURL(url);
        return;
    }
    showScreen(QRVStoryboard::tip, kTipPractice, configuration);
}

void QRVGUIManager::show3BuocOnThi(const std::shared_ptr<QRVPresentingConfiguration>& configuration) {
    if (!configuration)
        return;
    // Only fromVC and sceneSource are taken from the caller's configuration. The screen is always
    // modal in a page sheet, whatever the caller's own presenting source is.
    auto presenting = std::make_shared<QRVPresentingConfiguration>(
        QKCommonPresentingSource::modalView, configuration->fromVC(), configuration->sceneSource());
    presenting->setModalPresentationStyle(platform::ui::ModalPresentationStyle::PageSheet);
    showScreen(QRVStoryboard::about, k3BuocOnThiMaster, presenting);
}

void QRVGUIManager::handleAction(const QRVActionTypeProtocol* item,
                                 const std::shared_ptr<QRVPresentingConfiguration>& configuration) {
    PromotionTrail trail;
    // A promotion that links to itself is not fetched again.
    if (const auto* promotion = dynamic_cast<const QRVPromotionAd*>(item); promotion && promotion->documentID)
        trail.visited << *promotion->documentID;
    // The starting promotion is already in visited, so a chain that leads back to it stops at the
    // visited check in openPromotion.
    handleAction(item, configuration, std::move(trail));
}

void QRVGUIManager::handleAction(const QRVActionTypeProtocol* item,
                                 const std::shared_ptr<QRVPresentingConfiguration>& configuration,
                                 PromotionTrail trail) {
    // A null record, or one with no action type, does nothing.
    if (!item || !item->actionType)
        return;
    switch (item->actionType->value()) {
    case QRVActionType::internalContent:
        // Internal content without a content type does nothing, and a type not listed below falls
        // through to the return after the inner switch.
        if (!item->internalContentType)
            return;
        switch (item->internalContentType->value()) {
        case QRVContentType::question:
            openQuestion(item->internalContentID, configuration);
            return;
        case QRVContentType::promotionAd:
            openPromotion(item->internalContentID, configuration, std::move(trail));
            return;
        case QRVContentType::offerArticle:
            openOffer(item->internalContentID, configuration);
            return;
        }
        return;
    case QRVActionType::externalBrowserURL:
        if (item->extBrowserURL)
            showExternalBrowserURL(item->extBrowserURL);
        return;
    case QRVActionType::guidingOnThi3Buoc:
        show3BuocOnThi(configuration);
        return;
    case QRVActionType::advertisingContact:
        // advertisingContact needs no field of the record and always opens the rate card page.
        showExternalBrowserURL(advertisingRateCardURL());
        return;
    }
}

void QRVGUIManager::openQuestion(const std::optional<QString>& contentID,
                                 const std::shared_ptr<QRVPresentingConfiguration>& configuration) {
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    // The question lookups are per licence class, so without a chosen class no question link can
    // open.
    if (!license || !contentID)
        return;
    // A content ID that is not a plain integer gets the generic not-found alert without a number.
    // For example, "12a" gives that alert, while "123" goes on to be looked up.
    const std::optional<qint64> questionID = questionIDFromContentID(*contentID);
    if (!questionID) {
        tellQuestionCannotOpen(questionNotFoundMessage(std::nullopt));
        return;
    }
    const QRVDatabaseManager& db = QRVDatabaseManager::shared();
    // A failed lookup under the learner's class is followed by a lookup with no class. If the
    // question exists in another class, the alert names that class; if it is absent from every
    // class, the alert gives its number.
    std::shared_ptr<QRVQuestion> question = db.question(*questionID, license);
    if (!question) {
        // Answers are kept per licence class, so a question of another class is not opened under the
        // learner's.
        tellQuestionCannotOpen(db.question(*questionID, std::nullopt)
                                   ? questionOutsideLicenseMessage(*questionID, *license)
                                   : questionNotFoundMessage(questionID));
        return;
    }
    // The pager opens in learningNormal at page 0 with the linked question pre-picked and no
    // question-type filter.
    showQuestionLearning(QuestionLearningUsingMode::learningNormal, 0, std::nullopt, question, license,
                         std::nullopt, kQuestionLinkQuestionNumWillLearn, configuration);
}

void QRVGUIManager::openPromotion(const std::optional<QString>& contentID,
                                  const std::shared_ptr<QRVPresentingConfiguration>& configuration,
                                  PromotionTrail trail) {
    // Malformed IDs are refused before any request is made.
    if (!contentID || !isDocumentID(*contentID))
        return;
    // Promotions that link to each other would otherwise fetch without end.
    if (trail.remainingFetches <= 0 || trail.visited.contains(*contentID))
        return;
    // The ID is marked visited and the count of remaining fetches is lowered before the request. A
    // promotion that links to itself, or a loop A to B to A, is therefore stopped before the
    // second fetch of A.
    trail.visited << *contentID;
    --trail.remainingFetches;
    // The mask goes up before the fetch. The callback hides it on every outcome, including a
    // failure, before anything else runs.
    showIndicatorMaskWithMessage(std::nullopt);
    QRVDataProviderManager::getPromotionAd(
        *contentID, [configuration, trail](bool success, std::shared_ptr<QRVPromotionAd> promotion) {
            hideIndicator();
            if (success && promotion)
                handleAction(promotion.get(), configuration, trail);
        });
}

void QRVGUIManager::openOffer(const std::optional<QString>& contentID,
                              const std::shared_ptr<QRVPresentingConfiguration>& configuration) {
    // An offer opens its article directly and never calls handleAction again, so it needs no
    // trail.
    if (!contentID || !isDocumentID(*contentID))
        return;
    showIndicatorMaskWithMessage(std::nullopt);
    QRVDataProviderManager::getOffer(
        *contentID, [configuration](bool success, std::shared_ptr<QRVOffer> offer) {
            hideIndicator();
            if (!success || !offer)
                return;
            std::unique_ptr<ViewController> screen =
                makeScreen(QRVStoryboard::offer, QStringLiteral("QRVOfferArticleDetailViewController"));
            // If the storyboard yields anything other than the article screen, nothing is shown
            // and the screen is destroyed when the callback returns.
            auto* article = qobject_cast<QRVOfferArticleDetailViewController*>(screen.get());
            if (!article)
                return;
            article->offer = std::move(offer);
            showViewController(std::move(screen), configuration);
        });
}

void QRVGUIManager::showBusinessSubmitForm(const std::shared_ptr<QRVPresentingConfiguration>& configuration) {
    showScreen(QRVStoryboard::business, kBusinessSubmitForm, configuration);
}

void QRVGUIManager::showRootViewController() {
    // The tab bar is instantiated directly rather than through makeScreen, so the hide-bottom-bar
    // flag is not set on it. If instantiation fails, the current root stays in place.
    if (auto tabBar = QRVStoryboard(QRVStoryboard::main).storyboard().instantiateViewController(kTabBar))
        showViewControllerAsRoot(std::move(tabBar));
}

QString QRVGUIManager::questionOutsideLicenseMessage(qint64 questionID, QRVLicenseType license) {
    // %1 receives the question number and %2 receives the short name of the learner's licence
    // class.
    return QStringLiteral(
               "Câu hỏi %1 không thuộc bộ câu hỏi hạng %2 mà bạn đang học. Bạn có thể đổi hạng bằng "
               "trong Cài đặt để xem câu hỏi này.")
        .arg(questionID)
        .arg(license.shortName());
}

QString QRVGUIManager::questionNotFoundMessage(std::optional<qint64> questionID) {
    // With no number, this message is the one used for content IDs that are not integers.
    if (!questionID)
        return QStringLiteral("Không tìm thấy câu hỏi này trong bộ câu hỏi.");
    return QStringLiteral("Không tìm thấy câu hỏi %1 trong bộ câu hỏi.").arg(*questionID);
}

std::optional<qint64> QRVGUIManager::questionIDFromContentID(const QString& contentID) {
    // Only an optional leading sign followed by ASCII digits is let through to the conversion. For
    // example, "+42" gives 42. "-" and "" give none because no digit follows, and " 42" gives none
    // because of the space.
    int digitsFrom = 0;
    if (contentID.startsWith(QLatin1Char('+')) || contentID.startsWith(QLatin1Char('-')))
        digitsFrom = 1;
    if (contentID.size() <= digitsFrom)
        return std::nullopt;
    for (int i = digitsFrom; i < contentID.size(); ++i)
        if (contentID[i] < QLatin1Char('0') || contentID[i] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    // A string of digits can still overflow a 64-bit integer, for example twenty 9s. The
    // conversion then reports failure and no ID is returned.
    const qint64 value = contentID.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QUrl> QRVGUIManager::practicalTestGuideURL(QRVLicenseType license) {
    const QString google = QStringLiteral("https://www.google.com/search");
    const QString bing = QStringLiteral("https://www.bing.com/search");
    // Each licence class maps to either an article search, a video search, or none. When there is
    // none, showPracticalTestGuide falls back to the in-app practice screen.
    switch (license.value()) {
    case QRVLicenseType::motoA1:
        return articleSearch(google, QStringLiteral("hướng dẫn thi thực hành sa hình bằng lái xe A1"));
    case QRVLicenseType::motoA2:
        return articleSearch(bing, QStringLiteral("hướng dẫn thi thực hành sa hình bằng lái xe A2"));
    case QRVLicenseType::motoA3:
    case QRVLicenseType::motoA4:
        return videoSearch(QStringLiteral("thi thực hành bằng lái xe A3 A4"));
    case QRVLicenseType::otoB1:
    case QRVLicenseType::otoB2:
        return std::nullopt;
    case QRVLicenseType::otoC:
        return articleSearch(google, QStringLiteral("hướng dẫn thi thực hành sa hình bằng lái xe hạng C"));
    case QRVLicenseType::otoD:
        return videoSearch(QStringLiteral("thi thực hành sa hình bằng lái xe hạng D"));
    case QRVLicenseType::otoE:
        return videoSearch(QStringLiteral("thi thực hành sa hình bằng lái xe hạng E"));
    case QRVLicenseType::otoF:
        return videoSearch(QStringLiteral("thi thực hành sa hình bằng lái xe hạng F"));
    }
    // This is reached only by a licence value outside the listed cases, which gets no page.
    return std::nullopt;
}

QUrl QRVGUIManager::advertisingRateCardURL() {
    return QRVStoreLinks::makerWebPage(kRateCardPath);
}
