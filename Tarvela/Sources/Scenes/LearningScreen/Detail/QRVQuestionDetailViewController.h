#pragma once

#include "CustomUI/Cell/QRVBaseTableViewController.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCellDelegate.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionViewMode.h"
#include "Scenes/LearningScreen/Cells/QRVWeakDelegate.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionLearningChildViewControllerDelegate.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionPageIndexIntergrationProtocol.h"

#include <any>
#include <memory>
#include <vector>

class QRVQuestion;

// One page of a question pager: a table with the question and, once it is done, its explanation and the
// signs it refers to. Option taps go on to the delegate, which judges them and reloads the page. The page
// holds its question weakly: the pager's list owns it, so every view of one question shows the same answer.
// Made from storyboard learning; the maker sets usingMode, question, totalQuestion, pageIndex and the
// delegate before the page shows.
class QRVQuestionDetailViewController : public QRVBaseTableViewController,
                                        public QRVQuestionPageIndexIntergrationProtocol,
                                        public QRVQuestionTableViewCellDelegate {
    Q_OBJECT
public:
    static constexpr qreal kBottomInset = 11;

    QRVQuestionDetailViewController();
    ~QRVQuestionDetailViewController() override;

    QRVQuestionLearningChildViewControllerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRVQuestionLearningChildViewControllerDelegate* delegate) { m_delegate.reset(delegate); }
    QRVQuestionViewMode usingMode = QRVQuestionViewMode::learning;
    // The rows of the one section, each a QRVCellHelperLearningScense.
    std::vector<std::any> tableViewData;
    std::shared_ptr<QRVQuestion> question() const { return m_question.lock(); }
    void setQuestion(const std::shared_ptr<QRVQuestion>& question) { m_question = question; }
    int totalQuestion = 0;

    int pageIndex() const override { return m_pageIndex; }
    void setPageIndex(int pageIndex) override { m_pageIndex = pageIndex; }
    int previousPageIndex() const override { return m_pageIndex - 1; }
    int nextPageIndex() const override { return m_pageIndex + 1; }

    // The question as the page's model; anything else clears it.
    std::shared_ptr<QKModelableProtocol> model() const override;
    void setModel(const std::shared_ptr<QKModelableProtocol>& object) override;

    void setUpInstancesOnViewDidLoad() override {}
    void setUpUIOnViewDidLoad() override;
    void setUpUIOnViewWillAppear() override;
    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override { return 1; }
    int qk_numberOfRowsInSection(int section) override { return int(tableViewData.size()); }
    qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                            const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override;
    void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                  const platform::ui::IndexPath& indexPath) override;

    void questionTableViewCell(QRVQuestionTableViewCell* cell,
                               QRVQuestionOptionIndex didSelectOption) override;

private:
    QRVWeakDelegate<QRVQuestionLearningChildViewControllerDelegate> m_delegate;
    std::weak_ptr<QRVQuestion> m_question;
    int m_pageIndex = 0;
};
