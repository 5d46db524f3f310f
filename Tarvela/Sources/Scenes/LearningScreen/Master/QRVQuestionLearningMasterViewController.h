#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Common/QRVGUIManager.h"
#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestionType.h"
#include "Platform/UI/PageViewController.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionLearningChildViewControllerDelegate.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerDelegate.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class QRVQuestion;
class QRVQuestionDetailViewController;

namespace platform::ads {
class BannerView;
}

namespace platform::ui {
class Button;
}

// The learning pager: one list of questions for its mode, one question page per question, paged sideways.
// An option tap is judged at once; the quick picker jumps to any question; the page of the main practice
// lists is remembered per licence (and topic) and restored on the next visit. The screen owns the list and
// the pages it makes; pages and the picker hold it weakly as their delegate. Made by
// QRVGUIManager::showQuestionLearning from storyboard learning, which writes the inputs before it shows.
class QRVQuestionLearningMasterViewController : public QKViewController,
                                                public QRVFlowNavigationHandleable,
                                                public QRVQuestionLearningChildViewControllerDelegate,
                                                public QRVQuestionQuickPickerDelegate,
                                                public platform::ui::PageViewController::DataSource,
                                                public platform::ui::PageViewController::Delegate {
    Q_OBJECT
public:
    using UsingMode = QRVGUIManager::QuestionLearningUsingMode;

    static constexpr qreal kBannerPadding = 12;

    QRVQuestionLearningMasterViewController();
    ~QRVQuestionLearningMasterViewController() override;

    // Inputs, written by the opener before the screen shows.
    UsingMode usingMode = UsingMode::learningNormal;
    int initializePageIndex = 0;
    std::optional<std::vector<std::shared_ptr<QRVQuestion>>> examResultQuestionList;
    std::shared_ptr<QRVQuestion> prePickedQuestion;
    std::optional<QRVLicenseType> license;
    // Absent: all topics.
    std::optional<QRVQuestionType> questionType;
    // Written by the openers; nothing here depends on it.
    int questionNumWillLearn = 0;

    std::vector<std::shared_ptr<QRVQuestion>> questionList;
    QPointer<platform::ui::PageViewController> pageViewController;
    int curPageIndex = 0;

    platform::ui::Button* btnBack = nullptr;
    platform::ui::Button* btnComment = nullptr;
    platform::ui::Button* btnQuestionPicker = nullptr;
    platform::ui::Button* btnPreviousPage = nullptr;
    platform::ui::Button* btnBottomCenter = nullptr;
    platform::ui::Button* btnNextPage = nullptr;
    QWidget* adBannerContainerView = nullptr;
    platform::ads::BannerView* adBannerView = nullptr;

    bool _isDidQueryGetQuestionList = false;

    // The title of a mode; the topic names the list of learningNormal.
    static QString titleOf(UsingMode usingMode, std::optional<QRVQuestionType> questionType);

    void loadBannerAd();
    void showQuestionComments();
    void showQuestionQuickPicker();
    void updatePageButtons();
    void checkAnswerOfCurrentQuestion();
    void queryQuestionListIfNeeded();
    // A page for the question at the index; null outside the list or when the storyboard has no page.
    std::unique_ptr<QRVQuestionDetailViewController> makeQuestionPage(int index);

    void setUpInstancesOnViewDidLoad() override {}
    void setUpUIOnViewDidLoad() override;
    void setUpUIOnViewWillAppear() override {}
    void setUpHeaderFooterBarsStatus() override;
    bool shouldReceivePopBackGesture() override { return true; }

    // Actions.
    void btnBackTouchUpInside();
    void btnBottomCenterTouchUpInside();
    void btnQuestionCommentTouchUpInside();
    void btnQuestionPickerTouchUpInside();
    void btnNextPageTouchUpInside();
    void btnPreviousPageTouchUpInside();

    void questionDetailViewController(QRVQuestionDetailViewController* page,
                                      QRVQuestionOptionIndex didSelectOption) override;
    void questionQuickPicker(QRVQuestionQuickPickerViewController* picker, int didPickQuestionAt) override;
    std::shared_ptr<QRVQuestion> questionQuickPicker(int questionAt) override;

    std::unique_ptr<platform::ui::ViewController>
    viewControllerBefore(platform::ui::PageViewController* pager,
                         platform::ui::ViewController* page) override;
    std::unique_ptr<platform::ui::ViewController>
    viewControllerAfter(platform::ui::PageViewController* pager, platform::ui::ViewController* page) override;
    void didFinishAnimating(platform::ui::PageViewController* pager, bool finished,
                            const QList<platform::ui::ViewController*>& previous, bool completed) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // The page in front and its question, when the front is a question page.
    QRVQuestionDetailViewController* currentQuestionPage() const;
    std::optional<std::vector<std::shared_ptr<QRVQuestion>>> fetchQuestionList() const;
    void prepareForSegue(const QString& identifier, platform::ui::ViewController* destination);
    void goToNextPage();
    void goToPreviousPage();
    void showInitialPage();
    void savePracticeLastState();
    void goToPage(int index, platform::ui::PageViewController::NavigationDirection direction);

    QWidget* m_pageContainer = nullptr;
};
