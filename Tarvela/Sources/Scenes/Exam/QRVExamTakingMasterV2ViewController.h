/*
 * Declares the exam-taking screen controller, which fills several roles at once. It owns the
 * collection behind the answer sheet, serves as data source and delegate of the question pager,
 * and is the delegate of each question page and of the quick picker. Pages are made on demand by
 * questionPage and handed to the pager as owned objects. An attempt's progress lives in three
 * flags (data prepared, exam started, exam graded) and a routing flag; the accessors expose all of
 * them except the routing flag. The static helpers give the alert texts, the clock text and the
 * answer-sheet geometry without needing an instance.
 */
#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVBaseCollectionViewController.h"
// The kit's collection owner reads its collection inline, so the type must be complete for every includer.
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/PageViewController.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionLearningChildViewControllerDelegate.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerDelegate.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QKLayoutConstraint;
class QRVExam;
class QRVExamResult;
class QRVExamTakingIntroViewController;
class QRVExamTakingTitleView;
class QRVExamTimeCountingLabel;
class QRVQuestion;
class QRVQuestionDetailViewController;
namespace platform::ads {
class BannerView;
}
namespace platform::ui {
class Button;
}

// One timed mock-exam attempt. It builds the attempt's questions once, shows the intro panel until the
// learner starts, then the clock, the answer sheet and the question pager. Submitting or running out of time
// grades the attempt once; a fixed exam's result is stored, the pass or fail counter goes up, and the
// result screen follows (after an interstitial, or at once with a store-review request).
class QRVExamTakingMasterV2ViewController : public QRVBaseCollectionViewController,
                                            public QRVFlowNavigationHandleable,
                                            public QRVQuestionLearningChildViewControllerDelegate,
                                            public QRVQuestionQuickPickerDelegate,
                                            public platform::ui::PageViewController::DataSource,
                                            public platform::ui::PageViewController::Delegate {
    Q_OBJECT
public:
    // Titles and messages for the alerts raised on leaving, on submitting and when the time runs
    // out.
    static inline const QString kBackAlertTitle = QStringLiteral("THOÁT BÀI THI?");
    static inline const QString kBackAlertMessage =
        QStringLiteral("Dữ liệu bài thi đang làm sẽ không được lưu lại, bạn có chắc chắn muốn thoát?");
    static inline const QString kSubmitAlertTitle = QStringLiteral("NỘP BÀI THI NGAY?");
    static inline const QString kSubmitAllAnsweredMessage = QStringLiteral("Nộp bài thi ngay và chấm điểm.");
    static inline const QString kTimeUpAlertTitle = QStringLiteral("HẾT GIỜ");
    static inline const QString kTimeUpAlertMessage = QStringLiteral("Bạn đã hết giờ làm bài!");
    // Built from the count of unanswered questions, unlike the fixed texts around it.
    static QString submitAlertMessage(int unansweredCount);
    // "mm:ss" of the time left when `elapsed` seconds of `duration` have passed.
    static QString remainingTimeText(double elapsed, int duration);

    // The answer sheet: 15 squares a row with 4-point gaps, 15-point side margins and a 6-point top margin.
    static qreal answerSheetCellSide(qreal screenWidth);
    // For this device's screen, computed once per process.
    static qreal answerSheetCellSide();
    // Top-left corner of the square at a zero-based index for a given side; by the layout
    // described above, index 16 is the second square of the second row.
    static QPointF answerSheetCellOrigin(int index, qreal side);
    // Total sheet height for a question count; by the layout above, 25 and 30 questions both fill
    // two rows, while 31 need a third.
    static qreal answerSheetHeight(int questionCount, qreal side);

    explicit QRVExamTakingMasterV2ViewController(QObject* parent = nullptr);
    ~QRVExamTakingMasterV2ViewController() override;

    // Set by the opener before the screen loads.
    std::shared_ptr<QRVExam> exam;

    // Read-only views of the attempt's state; the fields behind them are private, so only this
    // class changes them.
    const std::shared_ptr<QRVExamResult>& examResult() const { return m_examResult; }
    const std::vector<std::shared_ptr<QRVQuestion>>& questionList() const { return m_questionList; }
    platform::ui::PageViewController* pageViewController() const { return m_pageViewController; }
    int curPageIndex() const { return m_curPageIndex; }
    QRVExamTakingIntroViewController* examIntroViewController() const;
    // The three flags follow the attempt's order: data prepared, then started, then graded.
    bool isDidPrepareExamData() const { return m_isDidPrepareExamData; }
    bool examStarted() const { return m_examStarted; }
    bool isDidGradingExam() const { return m_isDidGradingExam; }

    QWidget* viewQuestionPagingContainer() const { return m_viewQuestionPagingContainer; }
    QRVExamTakingTitleView* viewNavTitle() const { return m_viewNavTitle; }
    QRVExamTimeCountingLabel* lblTimeCounting() const { return m_lblTimeCounting; }
    platform::ui::Button* btnSubmit() const { return m_btnSubmit; }
    QWidget* viewFooterBackground() const { return m_viewFooterBackground; }
    QWidget* viewFooterContainer() const { return m_viewFooterContainer; }
    platform::ui::Button* btnPreviousPage() const { return m_btnPreviousPage; }
    platform::ui::Button* btnNextPage() const { return m_btnNextPage; }
    platform::ui::Button* btnQuestionPicker() const { return m_btnQuestionPicker; }
    QKLayoutConstraint* constraintQuestionIndexHeight() const { return m_constraintQuestionIndexHeight; }
    QWidget* viewExamInfoContainer() const { return m_viewExamInfoContainer; }
    QWidget* adBannerContainerView() const { return m_adBannerContainerView; }
    // The page on show, if any.
    QRVQuestionDetailViewController* currentPage() const;

    // Virtual, like the attempt's other steps below, so a subclass can replace any single step.
    virtual void setUpBannerAd();
    void btnBackTouchUpInside();
    void btnQuestionPickerTouchUpInside();
    void btnNextPageTouchUpInside();
    void btnPreviousPageTouchUpInside();
    void btnGradingExamTouchUpInside();
    virtual void prepareExamData();
    virtual void showExamResult(const std::shared_ptr<QRVExamResult>& result);
    virtual void startExam();
    virtual void gradeExam();
    virtual void showExamLayout();
    virtual void showIntroLayout();
    virtual void embedExamIntro();
    // Makes a new page for the question at an index; the caller owns it, which lets the pager's
    // data-source methods hand it straight on.
    virtual std::unique_ptr<QRVQuestionDetailViewController> questionPage(int index);
    // Shows the page of the index (ignored outside the list), backwards when it lies before the current one.
    void showQuestionPage(int index);

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    // Returning false keeps the system pop-back gesture from leaving the screen in the middle of
    // an attempt.
    bool shouldReceivePopBackGesture() override { return false; }
    std::optional<platform::ui::Color> defaultBackgroundColor() override;

    int qkcv_numberOfSectionsIn(platform::ui::CollectionView* collectionView) override { return 1; }
    int qkcv_numberOfItemsIn(platform::ui::CollectionView* collectionView, int section) override;
    std::any qkcv_collectionViewDataIn(platform::ui::CollectionView* collectionView,
                                       const platform::ui::IndexPath& indexPath) override;
    QSizeF qkcv_sizeForItemIn(platform::ui::CollectionView* collectionView,
                              const platform::ui::IndexPath& indexPath) override;
    QPointF qkcv_originForItemIn(platform::ui::CollectionView* collectionView,
                                 const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::CollectionViewCell>
    qkcv_cellForItemIn(platform::ui::CollectionView* collectionView,
                       const platform::ui::IndexPath& indexPath) override;
    void qkcv_didSelectItemIn(platform::ui::CollectionView* collectionView,
                              const platform::ui::IndexPath& indexPath) override;

    // Called by a question page when the learner picks an option on it.
    void questionDetailViewController(QRVQuestionDetailViewController* page,
                                      QRVQuestionOptionIndex didSelectOption) override;
    // Two overloads share this name: the first reports a pick made in the quick picker, the second
    // supplies the picker with the question at an index.
    void questionQuickPicker(QRVQuestionQuickPickerViewController* picker, int didPickQuestionAt) override;
    std::shared_ptr<QRVQuestion> questionQuickPicker(int questionAt) override;

    // Pager data source: each call returns a newly made page that the pager then owns.
    std::unique_ptr<platform::ui::ViewController>
    viewControllerBefore(platform::ui::PageViewController* pager,
                         platform::ui::ViewController* page) override;
    std::unique_ptr<platform::ui::ViewController>
    viewControllerAfter(platform::ui::PageViewController* pager, platform::ui::ViewController* page) override;
    // Called by the pager when a page transition's animation ends; completed tells whether the new
    // page actually took over, and previous lists the pages shown before it.
    void didFinishAnimating(platform::ui::PageViewController* pager, bool finished,
                            const QList<platform::ui::ViewController*>& previous, bool completed) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // Buttons are given as optional titles, and onTap receives the index of the one tapped.
    void showAlert(const QString& title, const QString& message, const QList<std::optional<QString>>& buttons,
                   std::function<void(int)> onTap);
    void timeDidRunOut();
    void setSubmitEnabled(bool enabled);
    // isShouldShowUserRating selects whether a store-review request goes with the result screen.
    void pushExamResult(const std::shared_ptr<QRVExamResult>& result, bool isShouldShowUserRating);
    void showPage(int index, platform::ui::PageViewController::NavigationDirection direction, bool animated);
    void reloadSheetCell(int index);
    int examDurationSeconds() const;
    void logExamEvent(const QString& name, const std::optional<QString>& resultState) const;

    std::shared_ptr<QRVExamResult> m_examResult;
    std::vector<std::shared_ptr<QRVQuestion>> m_questionList;
    // QPointer turns null once the pager or intro is destroyed, so a destroyed one is never
    // reached through these fields.
    QPointer<platform::ui::PageViewController> m_pageViewController;
    // Zero-based position in m_questionList of the page on show.
    int m_curPageIndex = 0;
    QPointer<QRVExamTakingIntroViewController> m_examIntroViewController;
    bool m_isDidPrepareExamData = false;
    bool m_examStarted = false;
    bool m_isDidGradingExam = false;
    // The result screen is on its way (behind an interstitial); a second request waits for it.
    bool m_isRoutingToResult = false;

    // Views of the screen; they stay null until the view is built, so anything running earlier
    // must check them.
    QWidget* m_viewQuestionPagingContainer = nullptr;
    QRVExamTakingTitleView* m_viewNavTitle = nullptr;
    QRVExamTimeCountingLabel* m_lblTimeCounting = nullptr;
    platform::ui::Button* m_btnSubmit = nullptr;
    QWidget* m_viewFooterBackground = nullptr;
    QWidget* m_viewFooterContainer = nullptr;
    platform::ui::Button* m_btnPreviousPage = nullptr;
    platform::ui::Button* m_btnNextPage = nullptr;
    platform::ui::Button* m_btnQuestionPicker = nullptr;
    QKLayoutConstraint* m_constraintQuestionIndexHeight = nullptr;
    QWidget* m_viewExamInfoContainer = nullptr;
    QWidget* m_adBannerContainerView = nullptr;
    platform::ads::BannerView* m_adBannerView = nullptr;
};
