/*
 * Shows one graded exam attempt. At the top is a header with the verdict, an explanation line and
 * a four-part filter showing the counts. Below that is a table of the attempt's questions, and a
 * banner ad sits at the bottom. examResult must be set before the view loads. viewDidLoad selects
 * "all", fills the header and reloads. qk_prepareTableViewData builds its rows from
 * filteredQuestions, which keeps the questions whose state matches the selected filter. Rows are
 * numbered by their position in the full question list, and tapping a row opens that question
 * inside the full list. A retake button appears only for results loaded from history, and the back
 * button goes back past the exam-taking screen.
 */
#include "Scenes/Exam/QRVExamResultV2ViewController.h"

#include "Common/QRVCellHelperLearningScense.h"
#include "Common/QRVColor.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoreLinks.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVAdBannerSlot.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestion.h"
#include "Managers/QKUserFeedbackManagerV2.h"
#include "Managers/QRVGAIEventName.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/Exam/QRVExamDashboardV2ViewController.h"
#include "Scenes/Exam/QRVExamResult.h"
#include "Scenes/Exam/QRVExamResultQuestionV2TableViewCell.h"
#include "Scenes/Exam/QRVExamTakingMasterV2ViewController.h"
#include "Scenes/LearningScreen/Cells/QRVLearningIcon.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"
#include "Scenes/Setting/QRVBackBarButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using platform::ui::IndexPath;
using platform::ui::Label;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using Row = QRVCellHelperLearningScense;
using State = QRVQuestion::ResultState;
using QuestionCell = QRVExamResultQuestionV2TableViewCell;

namespace {

// Padding passed to the ad manager around the banner.
constexpr qreal kBannerPadding = 8;
// Height of the filter bar. The bar's corner radius is half of it (25), and each segment, inset by
// the bar's 5-point margins, uses (50 - 10) / 2 = 20.
constexpr int kSegmentHeight = 50;
const QString kSpecialQuestionIcon = QStringLiteral("icon_cat_SpecialQuestion_Medium");

// Does nothing when the event has no name or when no cloud services exist.
void logEvent(const std::optional<QString>& name) {
    if (!name)
        return;
    if (platform::cloud::CloudServices* services = platform::cloud::CloudServices::shared())
        services->analytics().logEvent(*name);
}

// Decides which questions a filter segment shows. "All" accepts every state, and the wrong-answers
// segment accepts both fail and missingCorrectOptions.
bool matches(QRVExamResultV2ViewController::SegmentState segment, State state) {
    using Segment = QRVExamResultV2ViewController::SegmentState;
    switch (segment) {
    case Segment::allQuestion:
        return true;
    case Segment::correctQuestion:
        return state == State::correct;
    case Segment::failQuestion:
        return state == State::fail || state == State::missingCorrectOptions;
    case Segment::notSubmitQuestion:
        return state == State::userNotPick;
    }
    // Reached only for a segment value outside the four enum cases.
    return false;
}

// The text with the critical-question mark where the attachment character stands.
void setTextWithIcon(Label* label, const QString& text, const QFont& font) {
    // The label's alignment is copied so the attributed text stays centred like the plain text.
    platform::AttributedText attributed;
    attributed.text = text;
    attributed.font = font;
    attributed.alignment = label->alignment();
    // The critical-question icon is drawn where the attachment character sits in the text.
    label->setAttributedText(attributed, {QRVLearningIcon::named(kSpecialQuestionIcon)});
}

} // namespace

QRVExamResultV2ViewController::QRVExamResultV2ViewController(QObject* parent)
    : QRVBaseTableViewController(TableView::Style::Plain, parent) {}

QRVExamResultV2ViewController::~QRVExamResultV2ViewController() = default;

std::unique_ptr<QWidget> QRVExamResultV2ViewController::loadView() {
    std::unique_ptr<QWidget> view = QRVBaseTableViewController::loadView();
    // The header goes in at index 0, above the table of the base view's vertical layout, and the
    // banner is appended below it.
    auto* column = qobject_cast<QVBoxLayout*>(view->layout());

    auto* header = new QWidget(view.get());
    header->setObjectName(QStringLiteral("viewResultHeader"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 12, 16, 8);
    headerColumn->setSpacing(4);
    m_lblExamResult = new Label(header);
    m_lblExamResult->setObjectName(QStringLiteral("lblExamResult"));
    m_lblExamResult->setFont(QKFontExtensions::font_SystemBold(40));
    m_lblExamResult->setAlignment(Qt::AlignCenter);
    headerColumn->addWidget(m_lblExamResult);
    m_lblResultExplanation = new Label(header);
    m_lblResultExplanation->setObjectName(QStringLiteral("lblResultExplanation"));
    m_lblResultExplanation->setFont(QKFontExtensions::font_SystemMedium(17));
    m_lblResultExplanation->setAlignment(Qt::AlignCenter);
    m_lblResultExplanation->setTextColor(QKColorExtensions::qk_label());
    headerColumn->addWidget(m_lblResultExplanation);
    headerColumn->addSpacing(8);

    m_viewSegmentContainer = new QWidget(header);
    m_viewSegmentContainer->setObjectName(QStringLiteral("viewSegmentContainer"));
    m_viewSegmentContainer->setFixedHeight(kSegmentHeight);
    auto* segments = new QHBoxLayout(m_viewSegmentContainer);
    segments->setContentsMargins(5, 5, 5, 5);
    segments->setSpacing(2);
    struct SegmentLook {
        const char* name;
        QString accessibleName;
        QString iconName;
        platform::ui::Color tint;
    };
    // The array index is the segment's tag. btnSegmentTouchUpInside turns the tag into
    // SegmentState(tag), and updateResultHeader compares the index with m_segmentState, so this
    // order must follow the enum: all, correct, wrong, not answered.
    const SegmentLook looks[] = {
        {"AllQuestion", QStringLiteral("Tất cả"), {}, {}},
        {"CorrectQuestion", QStringLiteral("Câu đúng"), QStringLiteral("icon_option_rect_check"),
         QRVColor::appGreen()},
        {"FailQuestion", QStringLiteral("Câu sai"), QStringLiteral("icon_option_rect_cross"),
         QRVColor::appRed()},
        {"NotSubmitQuestion", QStringLiteral("Câu chưa làm"), QStringLiteral("icon_option_rect_not_pick"),
         QRVColor::appYellow()},
    };
    for (int tag = 0; tag < 4; ++tag) {
        const SegmentLook& look = looks[tag];
        auto* segment = new QWidget(m_viewSegmentContainer);
        segment->setObjectName(QStringLiteral("view") + QLatin1String(look.name));
        // The face and the button share grid cell 0,0, so a transparent flat button covers the
        // whole segment while its icon and label show through.
        auto* stack = new QGridLayout(segment);
        stack->setContentsMargins(0, 0, 0, 0);
        auto* face = new QWidget(segment);
        auto* faceRow = new QHBoxLayout(face);
        faceRow->setContentsMargins(4, 0, 4, 0);
        faceRow->setSpacing(4);
        faceRow->addStretch(1);
        if (!look.iconName.isEmpty()) {
            auto* icon = new QRVLearningImageView(face);
            icon->setImageNamed(look.iconName);
            icon->setTintColor(look.tint);
            icon->setFixedSize(18, 18);
            faceRow->addWidget(icon);
        }
        auto* label = new Label(face);
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(look.name));
        label->setFont(QKFontExtensions::font_SystemSemiBold(16));
        label->setTextColor(QKColorExtensions::qk_label());
        faceRow->addWidget(label);
        faceRow->addStretch(1);
        stack->addWidget(face, 0, 0);
        auto* button = new platform::ui::Button(segment);
        button->setObjectName(QStringLiteral("btn") + QLatin1String(look.name));
        button->setAccessibleName(look.accessibleName);
        button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        button->setFlat(true);
        stack->addWidget(button, 0, 0);
        connect(button, &platform::ui::Button::touchUpInside, this,
                [this, tag] { btnSegmentTouchUpInside(tag); });
        segments->addWidget(segment, 1);
        // The three arrays are indexed by tag, and updateResultHeader relies on that when it
        // recolours and relabels the segments.
        m_segmentViews[std::size_t(tag)] = segment;
        m_segmentLabels[std::size_t(tag)] = label;
        m_segmentButtons[std::size_t(tag)] = button;
    }
    headerColumn->addWidget(m_viewSegmentContainer);
    column->insertWidget(0, header);

    // The banner's container is added last, so it sits below the table.
    const QRVAdBannerSlot bannerSlot = QRVAdBannerSlot::make(view.get());
    m_adBannerContainerView = bannerSlot.containerView;
    m_adBannerView = bannerSlot.bannerView;
    column->addWidget(m_adBannerContainerView);
    return view;
}

void QRVExamResultV2ViewController::setUpUIOnViewDidLoad() {
    setTitle(QStringLiteral("Kết quả thi thử"));
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    auto* back = new QRVBackBarButton;
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVExamResultV2ViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));

    // Only a result reopened from history can be retaken from here; a freshly graded attempt gets
    // no right-hand button.
    if (examResult && examResult->isLoadingFromHistory()) {
        m_btnRetakeExam = new platform::ui::Button(QStringLiteral("Thi lại"));
        m_btnRetakeExam->setObjectName(QStringLiteral("btnRetakeExam"));
        m_btnRetakeExam->setFixedSize(80, 32);
        m_btnRetakeExam->setFont(QKFontExtensions::font_SystemMedium(17));
        m_btnRetakeExam->setStyleSheet(QStringLiteral("border: none;"));
        platform::ui::setBackgroundColor(m_btnRetakeExam, QRVColor::appBlue());
        platform::ui::setTextColor(m_btnRetakeExam, QColor(Qt::white));
        QKViewExtensions::makeRoundCorner(m_btnRetakeExam, 16);
        connect(m_btnRetakeExam, &platform::ui::Button::touchUpInside, this,
                &QRVExamResultV2ViewController::btnRetakeExamTouchUpInside);
        navigationItem()->setRightBarButtonItem(platform::ui::BarButtonItem::custom(m_btnRetakeExam));
    }

    platform::ui::setBackgroundColor(m_viewSegmentContainer,
                                     QKColorExtensions::qk_GroupedBackgroundTertiary());
    QKViewExtensions::makeRoundCorner(m_viewSegmentContainer, kSegmentHeight / 2.0);
    QKViewExtensions::makeBorder(m_viewSegmentContainer, QKColorExtensions::qk_separator(), 0.5);
    for (QWidget* segment : m_segmentViews)
        QKViewExtensions::makeRoundCorner(segment, (kSegmentHeight - 10) / 2.0);
    tableView()->setContentInset(QMarginsF(0, 10, 0, 0));
}

void QRVExamResultV2ViewController::viewDidLoad() {
    QRVBaseTableViewController::viewDidLoad();
    // Every load starts on "all", whatever was selected before.
    m_segmentState = SegmentState::allQuestion;
    updateResultHeader();
    qk_reloadData(true);
}

std::optional<platform::ui::Color> QRVExamResultV2ViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_background();
}

void QRVExamResultV2ViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVExamResultV2ViewController::setUpUIOnViewWillAppear() {
    setUpBannerAd();
}

void QRVExamResultV2ViewController::viewDidAppear(bool animated) {
    QRVBaseTableViewController::viewDidAppear(animated);
    // One-shot request. The flag is cleared before asking, so later appearances of this screen do
    // not ask again.
    if (!isShouldShowUserRating)
        return;
    isShouldShowUserRating = false;
    QRVConfigurationManager::setAppReviewIsDidRequest(true);
    logEvent(QRVGAIEventName(QRVGAIEventName::appReviewAlertDidShow).eventName());
    QKUserFeedbackManagerV2::shared().requestAppReview(QRVStoreLinks::appStoreIdentifier());
}

void QRVExamResultV2ViewController::setUpBannerAd() {
    if (!m_adBannerView || !m_adBannerContainerView)
        return;
    QKAdManager::shared().loadBannerAd(true, QKAdAccount::generalBannerAdUnitID, m_adBannerView,
                                       m_adBannerContainerView, this, kBannerPadding);
}

void QRVExamResultV2ViewController::updateResultHeader() {
    for (std::size_t i = 0; i < m_segmentViews.size(); ++i) {
        // The selected segment gets the translucent blue background and white text; the others get
        // a clear background and the normal label colour.
        const bool selected = int(i) == int(m_segmentState);
        // White reads better than the label colour on the tint.
        m_segmentLabels[i]->setTextColor(selected ? platform::ui::Color(QColor(Qt::white))
                                                  : QKColorExtensions::qk_label());
        platform::ui::setBackgroundColor(m_segmentViews[i],
                                         selected ? platform::ui::Color(QRVColor::appBlueTranslucent())
                                                  : platform::ui::Color(QRVColor::clear()));
    }
    if (!examResult)
        return;
    const bool passed = examResult->resultState() == QRVExamResultState::passed;
    m_lblExamResult->setText(passed ? QStringLiteral("ĐẠT") : QStringLiteral("RỚT"));
    m_lblExamResult->setTextColor(passed ? QRVColor::appGreen() : QRVColor::appRed());

    // A failed attempt with a wrong critical question explains the failure with the
    // critical-question mark instead of the correct count.
    if (!passed && examResult->failSepcialNum() > 0) {
        setTextWithIcon(m_lblResultExplanation,
                        QStringLiteral("Sai câu điểm liệt ") + QChar(Label::kAttachmentCharacter),
                        m_lblResultExplanation->font());
    } else {
        const std::shared_ptr<QRVExam>& exam = examResult->exam();
        // The denominator is the licence's exam question count, or 0 when the exam or its licence
        // type is missing. For example, 32 correct out of a count of 35 reads "Số câu đúng 32/35".
        const std::optional<QRVLicenseType> license =
            exam ? QRVLicenseType::fromRawValue(exam->licenseType) : std::nullopt;
        // Clears any attributed text from the critical-question message, so the plain text shows.
        m_lblResultExplanation->setAttributedText(std::nullopt);
        m_lblResultExplanation->setText(QStringLiteral("Số câu đúng ") +
                                        QString::number(examResult->correctNum()) + QLatin1Char('/') +
                                        QString::number(license ? license->examQuestionCount() : 0));
    }

    // The first segment shows fixed text, and the other three show the result's counts in the same
    // order as the filters.
    m_segmentLabels[0]->setText(QStringLiteral("Tất cả"));
    m_segmentLabels[1]->setText(QString::number(examResult->correctNum()));
    m_segmentLabels[2]->setText(QString::number(examResult->failNum()));
    m_segmentLabels[3]->setText(QString::number(examResult->notSubmitNum()));
}

// Keeps the order of questionList, skips null entries and keeps only the states the selected
// segment matches. The result is empty when there is no result.
std::vector<std::shared_ptr<QRVQuestion>> QRVExamResultV2ViewController::filteredQuestions() const {
    std::vector<std::shared_ptr<QRVQuestion>> kept;
    if (!examResult)
        return kept;
    for (const std::shared_ptr<QRVQuestion>& question : examResult->questionList())
        if (question && matches(m_segmentState, question->resultState))
            kept.push_back(question);
    return kept;
}

void QRVExamResultV2ViewController::qk_prepareTableViewData() {
    // Rebuilt from scratch so that rows from the previous filter do not remain.
    m_tableViewData.clear();
    for (std::shared_ptr<QRVQuestion>& question : filteredQuestions())
        m_tableViewData.emplace_back(Row(Row::question{std::move(question)}));
}

std::any QRVExamResultV2ViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // The table has one section; any other section or row out of range yields an empty value.
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= int(m_tableViewData.size()))
        return {};
    return m_tableViewData[std::size_t(indexPath.row)];
}

int QRVExamResultV2ViewController::qk_numberOfRowsInSection(int section) {
    return section == 0 ? int(m_tableViewData.size()) : 0;
}

std::shared_ptr<QRVQuestion> QRVExamResultV2ViewController::questionAt(const IndexPath& indexPath) const {
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= int(m_tableViewData.size()))
        return nullptr;
    // Null when the stored value is not a Row or the Row does not hold a question.
    const auto* row = std::any_cast<Row>(&m_tableViewData[std::size_t(indexPath.row)]);
    const auto* question = row ? row->as<Row::question>() : nullptr;
    return question ? question->value : nullptr;
}

qreal QRVExamResultV2ViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    // Rows without a question get zero height.
    return questionAt(indexPath) ? QuestionCell::cellHeight({}) : 0;
}

std::unique_ptr<TableViewCell> QRVExamResultV2ViewController::qk_cellForRowAt(TableView* tableView,
                                                                              const IndexPath& indexPath) {
    // Rows without a question fall back to the base controller's cell.
    if (!questionAt(indexPath))
        return QRVBaseTableViewController::qk_cellForRowAt(tableView, indexPath);
    return QKTableViewCell::newCell<QuestionCell>(tableView);
}

// Finds the question's index in the full list by pointer, or -1 when it is not there. Filtered
// rows keep their real numbers this way: the third question in the list, shown first under the
// wrong-answers filter, still reads "Câu số 3".
int QRVExamResultV2ViewController::positionOf(const QRVQuestion* question) const {
    if (!examResult || !question)
        return -1;
    const auto& list = examResult->questionList();
    const auto found =
        std::find_if(list.begin(), list.end(), [question](const auto& q) { return q.get() == question; });
    return found == list.end() ? -1 : int(found - list.begin());
}

void QRVExamResultV2ViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                                const IndexPath& indexPath) {
    auto* questionCell = qobject_cast<QuestionCell*>(cell);
    const std::shared_ptr<QRVQuestion> question = questionAt(indexPath);
    if (!questionCell || !question)
        return;
    questionCell->setQuestion(question);

    const int position = positionOf(question.get());
    Label* number = questionCell->lblQuestionNum();
    // A question not in the list gets an empty number label, which clears any text a reused cell
    // had.
    if (position < 0) {
        number->setAttributedText(std::nullopt);
        number->setText(QString());
        return;
    }
    const QString text = QStringLiteral("Câu số ") + QString::number(position + 1);
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    // The critical mark is shown only when the current bank is bank600 and a licence is being
    // learned, and the question's ID is in that licence's special-question IDs.
    const bool bank600 = QRVConfigurationManager::shared().curQuestionBank == QRVQuestionBank::bank600;
    bool critical = false;
    if (bank600 && license) {
        const std::vector<qint64>& ids = license->specialQuestionIDs();
        critical = std::find(ids.begin(), ids.end(), question->questionID) != ids.end();
    }
    if (critical) {
        // The mark goes before the number text, separated by a space.
        setTextWithIcon(number, QString(QChar(Label::kAttachmentCharacter)) + QLatin1Char(' ') + text,
                        number->font());
    } else {
        number->setAttributedText(std::nullopt);
        number->setText(text);
    }
}

void QRVExamResultV2ViewController::qk_handleDidSeletecRowAt(TableView*, const IndexPath& indexPath) {
    const std::shared_ptr<QRVQuestion> question = questionAt(indexPath);
    const int position = positionOf(question.get());
    if (position < 0)
        return;
    // Passes the position in the full list together with the full list, so the learning screen
    // opens at this question among all questions, not just the filtered ones.
    QRVGUIManager::showQuestionLearning(
        QRVGUIManager::QuestionLearningUsingMode::examResult, position, examResult->questionList(), nullptr,
        std::nullopt, std::nullopt, 0,
        std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::navigationEmbedded, this,
                                                     std::nullopt));
}

void QRVExamResultV2ViewController::btnSegmentTouchUpInside(int tag) {
    static const QRVGAIEventName::Plain events[] = {
        QRVGAIEventName::tapExamResultFilterAll, QRVGAIEventName::tapExamResultFilterCorrect,
        QRVGAIEventName::tapExamResultFilterFail, QRVGAIEventName::tapExamResultFilterNotSubmit};
    // The tag indexes the four-entry events array and becomes a SegmentState, so values outside
    // 0..3 are ignored.
    if (tag < 0 || tag > 3)
        return;
    // The state must change before updateResultHeader and the reload, because both read it.
    m_segmentState = SegmentState(tag);
    updateResultHeader();
    qk_reloadData(true);
    logEvent(QRVGAIEventName(events[tag]).eventName());
}

void QRVExamResultV2ViewController::btnRetakeExamTouchUpInside() {
    if (!examResult)
        return;
    // The exam-taking screen opens from the ad's completion handler. QPointer makes the handler do
    // nothing if this screen has been destroyed by then, and the handler's bool argument is
    // ignored.
    QKAdManager::showInterstitialAd(true, true, true, QKAdAccount::examInterstitialAdUnitID, this, nullptr,
                                    [screen = QPointer(this)](bool) {
                                        if (screen)
                                            screen->showExamTaking();
                                    });
    logEvent(QRVGAIEventName(QRVGAIEventName::tapReTakeExam).eventName());
}

void QRVExamResultV2ViewController::showExamTaking() {
    if (!examResult)
        return;
    auto screen = QKViewController::qk_instantiateFrom<QRVExamTakingMasterV2ViewController>(
        QRVStoryboard(QRVStoryboard::driverLicensePractice));
    if (!screen)
        return;
    // The retake uses the same exam object as this result.
    screen->exam = examResult->exam();
    screen->setHidesBottomBarWhenPushed(true);
    QRVGUIManager::showViewController(std::move(screen),
                                      std::make_shared<QRVPresentingConfiguration>(
                                          QKCommonPresentingSource::navigationEmbedded, this, std::nullopt));
}

// Back goes to the exam dashboard if one is anywhere in the stack. Otherwise it goes to the screen
// just below the first exam-taking screen, so the finished exam is not shown again. Otherwise the
// scene is closed.
void QRVExamResultV2ViewController::btnBackTouchUpInside() {
    platform::ui::NavigationController* navigation = navigationController();
    if (navigation) {
        const QList<platform::ui::ViewController*> stack = navigation->viewControllers();
        for (platform::ui::ViewController* screen : stack) {
            if (qobject_cast<QRVExamDashboardV2ViewController*>(screen)) {
                navigation->popToViewController(screen, true);
                return;
            }
        }
        // Starts at 1 because an exam-taking screen at the root has no screen below it to return
        // to.
        for (qsizetype i = 1; i < stack.size(); ++i) {
            if (qobject_cast<QRVExamTakingMasterV2ViewController*>(stack[i])) {
                navigation->popToViewController(stack[i - 1], true);
                return;
            }
        }
    }
    closeScene();
}
