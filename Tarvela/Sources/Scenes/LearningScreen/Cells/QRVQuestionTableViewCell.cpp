/*
 * Fills and lays out the question row from a weakly held question. reloadCellContent sets the
 * number line, text and picture, stacks only the option views whose text is not blank, then calls
 * updateOptionStates to colour them and layOut to place every view in code. The static cellHeight
 * repeats the same sum from the question's stored picture size and the shared inset constants, so
 * the table can size the row before any cell exists; a change to one must be made in the other.
 * Option taps arrive through didSelectOption, change currentSelectedOption on the shared question
 * and go on to the delegate, while bookmark taps go straight to the database for the learning
 * license.
 */
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCell.h"

#include "Common/QRVHapticFeedbackManager.h"
#include "Common/QRVInterfaceConstants.h"
#include "CustomUI/View/QRVLineView.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Foundation/QKStringExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVBookmarkButton.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionNumberLine.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCellDelegate.h"

#include <algorithm>
#include <cmath>

using State = QRVQuestionOptionViewState;

namespace {

// Left edge of the number line and the question text; with kTextWidthInset 25 the text keeps a
// 13-point right margin.
constexpr qreal kTextLeft = 12;
// With kPictureWidthInset 30 the picture keeps 15 points on each side.
constexpr qreal kPictureLeft = 15;
// The number line sits from 4 to 24 inside the kTextTop band of 28.
constexpr qreal kNumberLineTop = 4;
constexpr qreal kNumberLineHeight = 20;
// Width of the bookmark button at the right end of the top band; the number line is shortened by
// the same amount so the two never overlap.
constexpr qreal kBookmarkSide = 44;

// Both the shown label and the measuring label in cellHeight use this one builder, so the measured
// height and the laid-out height come from the same font and attributes.
platform::AttributedText contentText(const QString& content) {
    return QKStringExtensions::attributedText(content, QRVInterfaceConstants::questionTitleFont(),
                                              Qt::AlignLeft, 0.3);
}

// Only spaces are removed before the check, so an option made only of spaces counts as absent,
// while tabs or line breaks still count as text; nullopt is absent too.
bool hasText(const std::optional<QString>& text) {
    return text && !QString(*text).remove(QLatin1Char(' ')).isEmpty();
}

} // namespace

// Every subview is made once here and reused on each reload; nothing is created or destroyed per
// question.
QRVQuestionTableViewCell::QRVQuestionTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();

    viewContentContainer = new QWidget(content);
    lblQuestionIndex = new platform::ui::Label(viewContentContainer);
    lblQuestionIndex->setFont(platform::ui::Font::system(14, platform::ui::Font::Weight::Medium));
    lblQuestionIndex->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblQuestionContent = new platform::ui::Label(viewContentContainer);
    lblQuestionContent->setNumberOfLines(0);
    lblQuestionContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblQuestionContent->setTextColor(QKColorExtensions::qk_label());
    imgImage = new QRVLearningImageView(viewContentContainer);
    // The picture's height lives in this constraint's constant, which reloadCellContent sets and
    // layOut reads back.
    constraintImageHeight = QKLayoutConstraint::height(imgImage, 0);
    btnBookmark = new QRVBookmarkButton(viewContentContainer);
    connect(btnBookmark, &platform::ui::Button::touchUpInside, this, [this] { toggleBookmark(); });

    viewOptionsContainer = new QWidget(content);
    // Four option views, made hidden; the unique_ptr is released only after the Qt parent is set,
    // so the container owns each view.
    for (size_t i = 0; i < m_optionViews.size(); ++i) {
        std::unique_ptr<QRVQuestionOptionView> view = QKView::newInstance<QRVQuestionOptionView>();
        view->setParent(viewOptionsContainer);
        view->hide();
        m_optionViews[i] = view.release();
    }
    // The outlets alias the same four views; slot 0 is option 1.
    viewOption_1 = m_optionViews[0];
    viewOption_2 = m_optionViews[1];
    viewOption_3 = m_optionViews[2];
    viewOption_4 = m_optionViews[3];

    // viewLine_0 is placed at the top of the options and viewLine_1 at their bottom;
    // updateOptionStates decides which shows.
    viewLine_0 = new QRVLineView(content);
    viewLine_1 = new QRVLineView(content);
}

QRVQuestionTableViewCell::~QRVQuestionTableViewCell() = default;

// Option indices are 1-based: option_1 maps to slot 0. Any value outside 1 to 4 gives nullptr; for
// example, an answer of 0 cast to an index gives i = -1 and no view.
QRVQuestionOptionView* QRVQuestionTableViewCell::optionView(QRVQuestionOptionIndex index) const {
    const int i = int(index) - 1;
    return i >= 0 && i < int(m_optionViews.size()) ? m_optionViews[size_t(i)] : nullptr;
}

// An expired question gives an empty model.
std::shared_ptr<QKModelableProtocol> QRVQuestionTableViewCell::model() const {
    return std::dynamic_pointer_cast<QKModelableProtocol>(question());
}

// An object that is not a QRVQuestion empties the weak pointer, and reloadCellContent then returns
// at once, so the views keep what they showed before.
void QRVQuestionTableViewCell::setModel(const std::shared_ptr<QKModelableProtocol>& object) {
    m_question = std::dynamic_pointer_cast<QRVQuestion>(object);
    reloadCellContent();
}

// The order matters: text, picture height and m_shownOptions must all be set before layOut, which
// reads all three.
void QRVQuestionTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVQuestion> q = question();
    if (!q)
        return;

    // questionIndex, totalQuestion and usingMode must be set by the page before this call, because
    // the number line is built from them.
    QRVQuestionNumberLine::make(*q, questionIndex, totalQuestion, usingMode,
                                QRVQuestionNumberLine::MarkSize::verySmall)
        .showIn(lblQuestionIndex, lblQuestionIndex->font());

    lblQuestionContent->setAttributedText(contentText(q->content));

    // The stored picture decides the height; a picture that does not decode collapses the area and the view
    // keeps whatever it showed.
    qreal pictureH = 0;
    if (const std::optional<QByteArray> data = q->imageData()) {
        const QPixmap picture = platform::ui::Image::fromData(*data);
        if (!picture.isNull()) {
            imgImage->setImage(picture);
            // For example, a 400 × 300 picture on a 375-point screen gives 300 / 400 × (375 − 30)
            // = 258.75, under the 280 limit.
            pictureH =
                pictureHeight(picture.width(), picture.height(), QKDeviceExtensions::screenSize().width());
        }
    }
    constraintImageHeight->setConstant(pictureH);

    // All four views are cleared and hidden first, so a reused cell that showed four options does
    // not keep ones this question lacks.
    m_shownOptions.clear();
    for (QRVQuestionOptionView* view : m_optionViews)
        view->hide();
    const qreal screenWidth = QKDeviceExtensions::screenSize().width();
    // 1 to 4 are cast straight to option_1 to option_4, the same numbering optionView relies on.
    for (int raw = 1; raw <= 4; ++raw) {
        const auto index = static_cast<QRVQuestionOptionIndex>(raw);
        const std::optional<QString> text = q->option(index);
        if (!hasText(text))
            continue;
        // Only the options a question has are stacked, so a missing option leaves no gap.
        QRVQuestionOptionView* view = optionView(index);
        const QRVQuestionOption option{index, *text};
        view->setQuestionOption(option);
        // The delegate is set again on every reload.
        view->setDelegate(this);
        // Each option's height is taken at the screen width, the same width cellHeight uses.
        m_shownOptions.emplace_back(view, QRVQuestionOptionView::viewHeight(option, screenWidth));
        view->show();
    }

    updateOptionStates();

    // Without a learning license the button keeps whatever selection it had.
    if (const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning())
        btnBookmark->setSelected(QRVDatabaseManager::shared().isBookmarked(*license, q.get()));

    layOut();
}

// For example, a 600 × 900 picture on a 375-point screen gives 1.5 × 345 = 517.5, which is cut to
// 280. A side of 0 or less gives 0.
qreal QRVQuestionTableViewCell::pictureHeight(qreal imageWidth, qreal imageHeight, qreal screenWidth) {
    if (imageWidth <= 0 || imageHeight <= 0)
        return 0;
    return std::min(imageHeight / imageWidth * (screenWidth - kPictureWidthInset), kMaxPictureHeight);
}

qreal QRVQuestionTableViewCell::cellHeight(const std::any& modelData) {
    // Only an any holding exactly std::shared_ptr<QRVQuestion> is measured; a null pointer inside
    // it also gives 0.
    if (const auto* q = std::any_cast<std::shared_ptr<QRVQuestion>>(&modelData); q && *q)
        return cellHeight(**q, QKDeviceExtensions::screenSize().width());
    return 0;
}

// The sum is text height at screen width less 25, plus 28 and 8, plus the picture, plus 8, plus
// each non-blank option. For example, 40 points of text and a 258.75-point picture give 40 + 28 +
// 8 + 258.75 + 8 = 342.75 before options. This uses the stored imageWidth and imageHeight, while
// the cell sizes the picture from the decoded pixmap, so the two agree only when the stored size
// matches the picture.
qreal QRVQuestionTableViewCell::cellHeight(const QRVQuestion& question, qreal screenWidth) {
    platform::ui::Label measuring;
    measuring.setNumberOfLines(0);
    qreal height = QKLabelExtensions::sizeWithText(&measuring, contentText(question.content),
                                                   screenWidth - kTextWidthInset)
                       .height();
    height += kTextTop + kGapAfterText;
    if (question.isHaveImage && question.imageWidth >= 1 && question.imageHeight >= 1)
        height += pictureHeight(question.imageWidth, question.imageHeight, screenWidth);
    height += kGapAfterPicture;
    for (int raw = 1; raw <= 4; ++raw) {
        const auto index = static_cast<QRVQuestionOptionIndex>(raw);
        const std::optional<QString> text = question.option(index);
        if (hasText(text))
            height += QRVQuestionOptionView::viewHeight(QRVQuestionOption{index, *text}, screenWidth);
    }
    return height;
}

// An expired question leaves every state as it was.
void QRVQuestionTableViewCell::updateOptionStates() {
    const std::shared_ptr<QRVQuestion> q = question();
    if (!q)
        return;
    const QList<QRVQuestionOptionIndex>& picked = q->currentSelectedOption;
    const std::vector<QRVQuestionOptionIndex> offered = q->availableOptions();

    // The top line hides under a picture, or when option 1 is picked, so the picked row meets the
    // picture or the text directly.
    viewLine_0->setHidden(q->isHaveImage ||
                          (!picked.isEmpty() && picked.first() == QRVQuestionOptionIndex::option_1));

    if (q->userInteractionState == QRVQuestion::UserInteractionState::done) {
        viewLine_1->hide();
        // In the done state, every offered option is reset first. The right answer is then marked
        // positive, and every pick that is not the right answer is marked negative; a right pick
        // stays positive.
        for (QRVQuestionOptionIndex index : offered)
            optionView(index)->setState(State::normal);
        // Only the first stored answer counts.
        const qint64 right = q->answerList.isEmpty() ? 0 : q->answerList.first();
        // An answer of 0 or outside 1 to 4 gives no view, so no option is marked positive.
        if (QRVQuestionOptionView* view = optionView(static_cast<QRVQuestionOptionIndex>(right)))
            view->setState(State::positive);
        for (QRVQuestionOptionIndex index : picked) {
            if (int(index) != right)
                optionView(index)->setState(State::negative);
        }
        return;
    }
    // The bottom line hides when the last pick is the last offered option; for example, offered 1
    // to 3 with 3 picked.
    viewLine_1->setHidden(!picked.isEmpty() && !offered.empty() && picked.last() == offered.back());
    // Outside the done state, every offered option is reset and then each pick is highlighted.
    for (QRVQuestionOptionIndex index : offered)
        optionView(index)->setState(State::normal);
    for (QRVQuestionOptionIndex index : picked)
        optionView(index)->setState(State::highlighted);
}

// Nothing happens without a question or a learning license.
void QRVQuestionTableViewCell::toggleBookmark() {
    const std::shared_ptr<QRVQuestion> q = question();
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    if (!q || !license)
        return;
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    // The button changes only when the database call reports success, so a failed write leaves it
    // as it was.
    if (db.isBookmarked(*license, q.get())) {
        if (db.removeBookmark(*license, q.get()))
            btnBookmark->setSelected(false);
    } else if (db.addBookmark(*license, q.get())) {
        btnBookmark->setSelected(true);
    }
}

// This returns false for a missing index, an expired question or a done question.
bool QRVQuestionTableViewCell::canSelectOption(std::optional<QRVQuestionOptionIndex> optionIndex) {
    const std::shared_ptr<QRVQuestion> q = question();
    return optionIndex && q && q->userInteractionState != QRVQuestion::UserInteractionState::done;
}

void QRVQuestionTableViewCell::didSelectOption(std::optional<QRVQuestionOptionIndex> optionIndex) {
    const std::shared_ptr<QRVQuestion> q = question();
    if (!optionIndex || !q || q->userInteractionState == QRVQuestion::UserInteractionState::done)
        return;
    // Tapping the current pick removes it without the bank check or the haptic. Any other tap
    // replaces the whole list with that one index.
    if (q->currentSelectedOption.contains(*optionIndex)) {
        q->currentSelectedOption.removeOne(*optionIndex);
    } else {
        // Picking needs a question bank; without one the tap does nothing at all.
        if (!QRVConfigurationManager::shared().curQuestionBank)
            return;
        q->currentSelectedOption = {*optionIndex};
        QRVHapticFeedbackManager::shared().playLightImpact();
    }
    // Options are redrawn before the delegate hears the tap, and the delegate hears removals too;
    // a delegate that is a destroyed QObject is skipped.
    updateOptionStates();
    if (QRVQuestionTableViewCellDelegate* d = m_delegate.get())
        d->questionTableViewCell(this, *optionIndex);
}

void QRVQuestionTableViewCell::resizeEvent(QResizeEvent* event) {
    // The base class handles the resize first, so contentView has its new width before layOut
    // reads it.
    QRVTableViewCell::resizeEvent(event);
    layOut();
}

// For example, at w = 375 the text is 350 wide; with 40 points of text the picture starts at 28 +
// 40 + 8 = 76, a 258.75 picture rounds up to 259, and the options start at 76 + 259 + 8 = 343.
// Here the text is measured at the cell width, while cellHeight measures at the screen width.
void QRVQuestionTableViewCell::layOut() {
    const int w = contentView()->width();
    const int textW = std::max(0, w - int(kTextWidthInset));
    const int textH = int(std::ceil(lblQuestionContent->sizeThatFits(textW).height()));
    const int pictureTop = int(kTextTop) + textH + int(kGapAfterText);
    const int pictureH = int(std::ceil(constraintImageHeight->constant()));
    const int optionsTop = pictureTop + pictureH + int(kGapAfterPicture);

    viewContentContainer->setGeometry(0, 0, w, optionsTop);
    lblQuestionIndex->setGeometry(int(kTextLeft), int(kNumberLineTop),
                                  std::max(0, w - int(kTextLeft) - int(kBookmarkSide)),
                                  int(kNumberLineHeight));
    // The bookmark is a 44-wide square at the top right, as tall as the band above the text.
    btnBookmark->setGeometry(w - int(kBookmarkSide), 0, int(kBookmarkSide), int(kTextTop));
    lblQuestionContent->setGeometry(int(kTextLeft), int(kTextTop), textW, textH);
    imgImage->setGeometry(int(kPictureLeft), pictureTop, std::max(0, w - int(kPictureWidthInset)), pictureH);

    int y = 0;
    // Options are stacked with no gaps, each height rounded up on its own, and the container is as
    // tall as their total.
    for (const auto& [view, height] : m_shownOptions) {
        const int h = int(std::ceil(height));
        view->setGeometry(0, y, w, h);
        y += h;
    }
    viewOptionsContainer->setGeometry(0, optionsTop, w, y);
    // The lines keep their own height; viewLine_1 is placed so its bottom edge meets the bottom of
    // the last option.
    viewLine_0->setGeometry(0, optionsTop, w, viewLine_0->height());
    viewLine_1->setGeometry(0, optionsTop + y - viewLine_1->height(), w, viewLine_1->height());
    // The lines are raised above the containers made earlier, so they draw on top of the options.
    viewLine_0->raise();
    viewLine_1->raise();
}
