#pragma once

#include "Data/QRVExamEvaluationMode.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QRVExam;
namespace platform::ui {
class Button;
class Label;
class TableView;
} // namespace platform::ui

// The panel the exam-taking screen shows before the attempt starts: the exam's title and rules, the choice
// of the grading mode, and the start button. It owns no exam data and only reports the start press.
class QRVExamTakingIntroViewController : public QKViewController,
                                         public platform::ui::TableViewDataSource,
                                         public platform::ui::TableViewDelegate {
    Q_OBJECT
public:
    // The row kinds: a grading mode to choose, and the exam's rules text.
    struct Cell {
        struct examEvaluationMode {
            QRVExamEvaluationMode value;
        };
        struct examInstruction {};
        std::variant<examEvaluationMode, examInstruction> value;
    };

    static inline const QString kInstructionHeader = QStringLiteral("Thông tin bài thi");
    static inline const QString kEvaluationModeHeader = QStringLiteral("Chế độ chấm điểm bài thi");

    explicit QRVExamTakingIntroViewController(QObject* parent = nullptr);
    ~QRVExamTakingIntroViewController() override;

    // Held weakly: the taking screen owns the exam.
    std::shared_ptr<QRVExam> exam() const { return m_exam.lock(); }
    void setExam(const std::shared_ptr<QRVExam>& exam) { m_exam = exam; }
    // Called by the start button.
    std::function<void()> onStarPressed;

    const std::vector<std::vector<Cell>>& tableViewData() const { return m_tableViewData; }
    const std::vector<std::optional<QString>>& tableViewSectionHeaderTitles() const {
        return m_tableViewSectionHeaderTitles;
    }
    const std::vector<std::optional<QString>>& tableViewSectionFooterTitles() const {
        return m_tableViewSectionFooterTitles;
    }

    platform::ui::Label* lblTitle() const { return m_lblTitle; }
    platform::ui::Button* btnStart() const { return m_btnStart; }
    platform::ui::TableView* tableView() const { return m_tableView; }

    // Fills the title and the rows from the exam and the stored grading mode, then reloads the table.
    virtual void buildData();
    void btnStartTouchUpInside();

    void setUpUIOnViewDidLoad() override;

    int numberOfSections(platform::ui::TableView* tableView) override;
    int numberOfRows(platform::ui::TableView* tableView, int section) override;
    std::unique_ptr<platform::ui::TableViewCell>
    cellForRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    QString titleForHeader(platform::ui::TableView* tableView, int section) override;
    QString titleForFooter(platform::ui::TableView* tableView, int section) override;
    qreal heightForRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void didSelectRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    const Cell* cellAt(const platform::ui::IndexPath& indexPath) const;

    std::weak_ptr<QRVExam> m_exam;
    std::vector<std::vector<Cell>> m_tableViewData;
    std::vector<std::optional<QString>> m_tableViewSectionHeaderTitles;
    std::vector<std::optional<QString>> m_tableViewSectionFooterTitles;
    platform::ui::Label* m_lblTitle = nullptr;
    platform::ui::Button* m_btnStart = nullptr;
    QPointer<platform::ui::TableView> m_tableView;
};
