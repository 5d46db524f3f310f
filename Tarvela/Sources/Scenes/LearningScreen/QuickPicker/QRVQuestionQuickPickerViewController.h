#pragma once

#include "CustomUI/Cell/QRVBaseTableViewController.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionViewMode.h"
#include "Scenes/LearningScreen/Cells/QRVWeakDelegate.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerDelegate.h"

#include <QPointer>
#include <QSizeF>

#include <memory>

namespace platform::ui {
class PopupSheet;
}

// The pop-up list of every question of a pager, one row per question, opened as a bottom sheet with the
// opener's current question at the top. It holds no questions: each row asks the delegate for its question.
// A tapped row is reported to the delegate, which moves its pager and closes the pop-up.
class QRVQuestionQuickPickerViewController : public QRVBaseTableViewController {
    Q_OBJECT
public:
    QRVQuestionQuickPickerViewController();
    ~QRVQuestionQuickPickerViewController() override;

    static constexpr qreal kRowHeight = 72;

    QRVQuestionQuickPickerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(QRVQuestionQuickPickerDelegate* delegate) { m_delegate.reset(delegate); }
    QRVQuestionViewMode usingMode = QRVQuestionViewMode::learning;
    int questionCount = 0;
    int curIndex = 0;

    // Made from its nib.
    static std::unique_ptr<QRVQuestionQuickPickerViewController> qk_newInstance();
    // Shows the picker as a bottom sheet over the screen, which owns the sheet from then on. Answers the
    // picker while it is shown.
    static QRVQuestionQuickPickerViewController*
    present(std::unique_ptr<QRVQuestionQuickPickerViewController> picker, platform::ui::ViewController* in);
    // The sheet's content size: the screen's width, and its height less 250 but at least 465.
    static QSizeF contentSize(QSizeF screenSize);
    // The sheet that shows the picker; null before present() and once the sheet is gone.
    platform::ui::PopupSheet* popUpController() const;
    // A tap outside the sheet dismisses it; the opener's page does not change.
    void popUpControllerDidTapOutside();

    void setUpInstancesOnViewDidLoad() override {}
    void setUpUIOnViewDidLoad() override {}
    void setUpUIOnViewWillAppear() override {}
    void setUpHeaderFooterBarsStatus() override;
    void qk_prepareTableViewData() override {}
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override { return 1; }
    int qk_numberOfRowsInSection(int section) override { return questionCount; }
    qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                            const platform::ui::IndexPath& indexPath) override {
        return kRowHeight;
    }
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override;
    void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                  const platform::ui::IndexPath& indexPath) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollToCurrentRow();

    QRVWeakDelegate<QRVQuestionQuickPickerDelegate> m_delegate;
    QPointer<platform::ui::PopupSheet> m_popUp;
    // The table lays its rows out only once it is on screen, so the scroll asked for on load is made as the
    // sheet shows the table, and each time the sheet settles its size, until the picker has appeared.
    bool m_isScrollPending = false;
};
