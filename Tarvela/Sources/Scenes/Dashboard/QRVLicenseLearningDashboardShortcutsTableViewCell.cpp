/*
 * Builds the dashboard's shortcuts card entirely in code: a two-by-two grid of tall tiles, each a
 * rounded translucent panel button holding a painted glyph disc, a title and a count subtitle,
 * then a caption and a row of five smaller tool buttons. Glyphs are stroked with QPainter at sizes
 * relative to their disc, so no images are loaded. The constructor keeps the width-dependent
 * layouts in a Spacing record, and every resize asks applySpacing to retune margins, spacings,
 * disc sizes and subtitle line counts, which it does only when the compact state flips.
 * reloadCellContent fills the count subtitles for the licence being learned, and each press is
 * passed to the weakly held delegate through forward.
 */
#include "Scenes/Dashboard/QRVLicenseLearningDashboardShortcutsTableViewCell.h"

#include "Common/QRVColor.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardHotToolsV1TableViewCellDelegate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <optional>
#include <vector>

using platform::ui::Color;
using platform::ui::Label;
using platform::ui::SystemColor;

namespace {

// Radius of the outer card, applied by makeRoundCorner in the constructor; the tile panels round
// with their own literal 10 in PanelButton::paintEvent.
constexpr qreal kCardCornerRadius = 10;
// Below this cell width (the 375-point small phone, or narrower) a tile leaves its texts too little room at
// the usual spacing: the card, the tiles and their discs are tighter, and a subtitle may take two lines.
constexpr int kCompactWidth = 380;

// Picks the symbol drawGlyph paints; each tile and tool in the constructor names one.
enum class Glyph { exam, wrong, saved, mostFailed, tip, practice, sign, feedback, otherApp };

// A white symbol in the square box.
void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box) {
    // Only the width is read, so the box must be square, as GlyphDisc makes it; every point below
    // is a fraction of r measured from the centre, so a glyph scales with its disc: a 38-pixel
    // disc with the 0.22 inset leaves a box of about 21.3, r about 10.6 and a stroke of s / 11,
    // about 1.9 pixels.
    const qreal s = box.width();
    const QPointF c = box.center();
    const qreal r = s / 2;
    p.setPen(QPen(Qt::white, s / 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The painter still carries the disc's fill brush from GlyphDisc::paintEvent; without clearing
    // it the closed shapes below would be filled in the disc colour and vanish into it.
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::exam: // a sheet with a tick
        p.drawRoundedRect(QRectF(c.x() - r * 0.6, c.y() - r * 0.8, r * 1.2, r * 1.6), r * 0.15, r * 0.15);
        p.drawPolyline(QPolygonF({QPointF(c.x() - r * 0.3, c.y()), QPointF(c.x() - r * 0.05, c.y() + r * 0.3),
                                  QPointF(c.x() + r * 0.35, c.y() - r * 0.25)}));
        break;
    case Glyph::wrong:
        p.drawLine(QPointF(c.x() - r * 0.5, c.y() - r * 0.5), QPointF(c.x() + r * 0.5, c.y() + r * 0.5));
        p.drawLine(QPointF(c.x() + r * 0.5, c.y() - r * 0.5), QPointF(c.x() - r * 0.5, c.y() + r * 0.5));
        break;
    // A bookmark ribbon: top edge and two sides, with the bottom notched up to 0.35r below the
    // centre.
    case Glyph::saved: {
        QPainterPath mark;
        mark.moveTo(c.x() - r * 0.5, c.y() - r * 0.75);
        mark.lineTo(c.x() + r * 0.5, c.y() - r * 0.75);
        mark.lineTo(c.x() + r * 0.5, c.y() + r * 0.75);
        mark.lineTo(c.x(), c.y() + r * 0.35);
        mark.lineTo(c.x() - r * 0.5, c.y() + r * 0.75);
        mark.closeSubpath();
        p.drawPath(mark);
        break;
    }
    case Glyph::mostFailed: // a flame
    {
        // Three cubic curves run from the tip down the right side, round the base, and back up
        // through an inner curl to the tip.
        QPainterPath flame;
        flame.moveTo(c.x(), c.y() - r * 0.85);
        flame.cubicTo(c.x() + r * 0.9, c.y() - r * 0.1, c.x() + r * 0.7, c.y() + r * 0.8, c.x(),
                      c.y() + r * 0.8);
        flame.cubicTo(c.x() - r * 0.7, c.y() + r * 0.8, c.x() - r * 0.8, c.y(), c.x() - r * 0.3,
                      c.y() - r * 0.3);
        flame.cubicTo(c.x() - r * 0.2, c.y() - r * 0.05, c.x() + r * 0.1, c.y() - r * 0.4, c.x(),
                      c.y() - r * 0.85);
        p.drawPath(flame);
        break;
    }
    case Glyph::tip: // a light bulb
        // The bulb is a circle raised 0.2r above centre, with two shortening lines under it for
        // the base.
        p.drawEllipse(QPointF(c.x(), c.y() - r * 0.2), r * 0.55, r * 0.55);
        p.drawLine(QPointF(c.x() - r * 0.25, c.y() + r * 0.55), QPointF(c.x() + r * 0.25, c.y() + r * 0.55));
        p.drawLine(QPointF(c.x() - r * 0.15, c.y() + r * 0.8), QPointF(c.x() + r * 0.15, c.y() + r * 0.8));
        break;
    case Glyph::practice: // a car seen from the front
        p.drawRoundedRect(QRectF(c.x() - r * 0.8, c.y() - r * 0.2, r * 1.6, r * 0.7), r * 0.2, r * 0.2);
        p.drawLine(QPointF(c.x() - r * 0.55, c.y() - r * 0.2), QPointF(c.x() - r * 0.35, c.y() - r * 0.65));
        p.drawLine(QPointF(c.x() - r * 0.35, c.y() - r * 0.65), QPointF(c.x() + r * 0.35, c.y() - r * 0.65));
        p.drawLine(QPointF(c.x() + r * 0.35, c.y() - r * 0.65), QPointF(c.x() + r * 0.55, c.y() - r * 0.2));
        p.drawLine(QPointF(c.x() - r * 0.55, c.y() + r * 0.5), QPointF(c.x() - r * 0.55, c.y() + r * 0.75));
        p.drawLine(QPointF(c.x() + r * 0.55, c.y() + r * 0.5), QPointF(c.x() + r * 0.55, c.y() + r * 0.75));
        break;
    case Glyph::sign: {
        // A warning triangle whose base sits at 0.5r below centre, with a post from the base down
        // to 0.9r.
        QPainterPath triangle;
        triangle.moveTo(c.x(), c.y() - r * 0.8);
        triangle.lineTo(c.x() + r * 0.75, c.y() + r * 0.5);
        triangle.lineTo(c.x() - r * 0.75, c.y() + r * 0.5);
        triangle.closeSubpath();
        p.drawPath(triangle);
        p.drawLine(QPointF(c.x(), c.y() + r * 0.5), QPointF(c.x(), c.y() + r * 0.9));
        break;
    }
    case Glyph::feedback: {
        QPainterPath bubble;
        // A rounded speech bubble, with its tail drawn as a single line from the lower left edge.
        bubble.addRoundedRect(QRectF(c.x() - r * 0.75, c.y() - r * 0.6, r * 1.5, r * 1.05), r * 0.3, r * 0.3);
        p.drawPath(bubble);
        p.drawLine(QPointF(c.x() - r * 0.35, c.y() + r * 0.45), QPointF(c.x() - r * 0.5, c.y() + r * 0.8));
        break;
    }
    case Glyph::otherApp: // four tiles
        // i % 2 picks the column and i / 2 the row, so 0, 1, 2, 3 are top-left, top-right,
        // bottom-left, bottom-right; each square is 0.55r wide and starts at -0.65r or +0.1r,
        // which leaves a 0.2r gap centred on the middle.
        for (int i = 0; i < 4; ++i) {
            const QPointF corner(c.x() + (i % 2 ? r * 0.1 : -r * 0.65),
                                 c.y() + (i / 2 ? r * 0.1 : -r * 0.65));
            p.drawRoundedRect(QRectF(corner, QSizeF(r * 0.55, r * 0.55)), r * 0.12, r * 0.12);
        }
        break;
    }
}

// A disc of the colour with its glyph.
class GlyphDisc : public QWidget {
public:
    // The size given here is only a start: applySpacing later resets tile discs to 30 or 38 with
    // setFixedSize.
    GlyphDisc(Glyph glyph, Color color, int size, QWidget* parent)
        : QWidget(parent), m_glyph(glyph), m_color(std::move(color)) {
        setFixedSize(size, size);
        // Presses fall through to the PanelButton underneath, so a tap on the disc still counts as
        // a tap on the tile.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The colour is resolved against this widget at each paint rather than once at
        // construction.
        p.setBrush(m_color.resolved(this));
        p.drawEllipse(QRectF(rect()));
        // An inset of 0.22 on each side leaves the glyph a box 56 percent of the diameter.
        const qreal inset = width() * 0.22;
        drawGlyph(p, m_glyph, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    Glyph m_glyph;
    Color m_color;
};

// A button drawn as a tinted rounded panel; its labels and disc let presses through to it.
class PanelButton : public platform::ui::Button {
public:
    PanelButton(const QString& name, Color panel, QWidget* parent)
        : platform::ui::Button(parent), m_panel(std::move(panel)) {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(name);
    }

protected:
    // The base paint is not called, so the button itself draws only this panel; its labels and
    // disc paint themselves on top as child widgets.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fill = m_panel.resolved(this);
        // darker(115) divides the brightness by 1.15, giving the panel a slight press shade while
        // held down.
        if (isDown())
            fill = fill.darker(115);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    Color m_panel;
};

// Labels ignore the mouse so that a tap on a title or subtitle reaches the button that holds it.
Label* passThroughLabel(const QString& text, const QFont& font, const Color& color, QWidget* parent) {
    auto* label = new Label(text, parent);
    label->setFont(font);
    label->setTextColor(color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The translucent panel of a tile in the tile's colour, lighter on the light look.
Color panelColor(const QColor& base) {
    // The same hue at alpha 0.12 for the light look and 0.24 for the dark look.
    QColor light = base;
    light.setAlphaF(0.12);
    QColor dark = base;
    dark.setAlphaF(0.24);
    return Color(light, dark);
}

// What makeTile hands back; the constructor keeps the button and copies the other four parts into
// Spacing::TileParts for later respacing.
struct Tile {
    platform::ui::Button* button;
    Label* subtitle;
    QHBoxLayout* row;
    QVBoxLayout* texts;
    GlyphDisc* disc;
};

Tile makeTile(const QString& title, Glyph glyph, const Color& color, QWidget* parent) {
    // The panel is built from the colour resolved for the light look, so both alphas come from
    // that one hue, while the disc keeps the full Color and resolves it as it paints.
    auto* button =
        new PanelButton(title, panelColor(color.resolved(platform::ui::InterfaceStyle::Light)), parent);
    auto* row = new QHBoxLayout(button);
    // 38 is the wide disc size; applySpacing overwrites it before the cell is shown.
    auto* disc = new GlyphDisc(glyph, color, 38, button);
    row->addWidget(disc);
    auto* texts = new QVBoxLayout;
    // The stretches above and below keep the title and subtitle centred vertically in the tile's
    // fixed height.
    texts->addStretch();
    texts->addWidget(passThroughLabel(title, QKFontExtensions::font_SystemSemiBold(15),
                                      QKColorExtensions::qk_label(), button));
    // The subtitle starts empty; reloadCellContent fills the counts, and the constructor gives the
    // most-failed tile a fixed text.
    Label* subtitle = passThroughLabel(QString(), QKFontExtensions::font_SystemRegular(12),
                                       QKColorExtensions::qk_labelSecondary(), button);
    texts->addWidget(subtitle);
    texts->addStretch();
    // Stretch factor 1 gives the texts all the width the disc leaves.
    row->addLayout(texts, 1);
    return {button, subtitle, row, texts, disc};
}

platform::ui::Button* makeTool(const QString& title, Glyph glyph, const Color& color, QWidget* parent) {
    // A transparent panel colour, so a tool shows no tinted panel behind its disc and label.
    auto* button = new PanelButton(title, Color(Qt::transparent), parent);
    auto* column = new QVBoxLayout(button);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    column->addWidget(new GlyphDisc(glyph, color, 42, button), 0, Qt::AlignHCenter);
    Label* label = passThroughLabel(title, QKFontExtensions::font_SystemMedium(11),
                                    QKColorExtensions::qk_label(), button);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Up to two lines, so a longer tool title wraps under the 42-pixel disc instead of being cut.
    label->setNumberOfLines(2);
    // Stretch 1 lets the label take the height left below the disc and its spacing.
    column->addWidget(label, 1);
    return button;
}

} // namespace

// The layouts whose spacing follows the cell's width.
struct QRVLicenseLearningDashboardShortcutsTableViewCell::Spacing {
    struct TileParts {
        QHBoxLayout* row;
        QVBoxLayout* texts;
        QWidget* disc;
        Label* subtitle;
    };
    QVBoxLayout* outer = nullptr;
    QVBoxLayout* column = nullptr;
    QGridLayout* tiles = nullptr;
    std::vector<TileParts> tileParts;
    // Empty until the first applySpacing, then the state last applied; an empty value never equals
    // a bool, so the first call always lays everything out.
    std::optional<bool> compact;
};

QRVLicenseLearningDashboardShortcutsTableViewCell::QRVLicenseLearningDashboardShortcutsTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    platform::ui::setBackgroundColor(this, Color::system(SystemColor::Clear));
    auto* outer = new QVBoxLayout(contentView());
    viewCardContainer = new QWidget(contentView());
    viewCardContainer->setObjectName(QStringLiteral("viewCardContainer"));
    outer->addWidget(viewCardContainer);
    auto* cardLayout = new QVBoxLayout(viewCardContainer);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    viewRoundedCornerContainer = new QWidget(viewCardContainer);
    viewRoundedCornerContainer->setObjectName(QStringLiteral("viewRoundedCornerContainer"));
    platform::ui::setBackgroundColor(viewRoundedCornerContainer,
                                     QKColorExtensions::qk_GroupedBackgroundSecond());
    cardLayout->addWidget(viewRoundedCornerContainer);
    // Rounding is set on the outer container, which holds the grouped-background container that
    // carries the content.
    QKViewExtensions::makeRoundCorner(viewCardContainer, kCardCornerRadius);

    QWidget* card = viewRoundedCornerContainer;
    auto* column = new QVBoxLayout(card);
    column->setSpacing(10);

    auto* tiles = new QGridLayout;
    const Tile exam = makeTile(kTakeExamTitle, Glyph::exam, QRVColor::appBlue(), card);
    const Tile wrong = makeTile(kWrongQuestionTitle, Glyph::wrong, QRVColor::appRed(), card);
    const Tile saved = makeTile(kSavedTitle, Glyph::saved, Color::system(SystemColor::SystemOrange), card);
    const Tile mostFailed = makeTile(kMostFailedTitle, Glyph::mostFailed, QColor(0x8E, 0x5C, 0xE6), card);
    // Both tile rows get the same fixed height, 64 each.
    for (const Tile& tile : {exam, wrong, saved, mostFailed})
        tile.button->setFixedHeight(64);
    // Grid places: exam top-left, wrong answers top-right, saved bottom-left, most-failed
    // bottom-right.
    tiles->addWidget(exam.button, 0, 0);
    tiles->addWidget(wrong.button, 0, 1);
    tiles->addWidget(saved.button, 1, 0);
    tiles->addWidget(mostFailed.button, 1, 1);
    column->addLayout(tiles);
    btnTakeExam = exam.button;
    btnTakWrongQuestion = wrong.button;
    btnSaved = saved.button;
    btnMostFailedQuestion = mostFailed.button;
    lblExamSubtitle = exam.subtitle;
    lblWrongQuestion = wrong.subtitle;
    lblBookmarkedQuestion = saved.subtitle;
    lblMostFailSubtitle = mostFailed.subtitle;
    // This subtitle is a fixed text set once; reloadCellContent never touches it.
    lblMostFailSubtitle->setText(QStringLiteral("Luyện câu dễ sai"));

    column->addSpacing(4);
    column->addWidget(passThroughLabel(QStringLiteral("Tiện ích"), QKFontExtensions::font_SystemSemiBold(13),
                                       QKColorExtensions::qk_labelSecondary(), card));
    auto* tools = new QHBoxLayout;
    tools->setSpacing(4);
    btnExamTip = makeTool(kExamTipTitle, Glyph::tip, Color::system(SystemColor::SystemYellow), card);
    btnPracticeTip = makeTool(kPracticeTipTitle, Glyph::practice, QRVColor::appGreen(), card);
    btnRoadSign = makeTool(kRoadSignTitle, Glyph::sign, QRVColor::appRed(), card);
    btnSendFeedback = makeTool(kSendFeedbackTitle, Glyph::feedback, QRVColor::appBlue(), card);
    btnOtherApplication = makeTool(kOtherApplicationTitle, Glyph::otherApp, QColor(0x5A, 0x67, 0x7D), card);
    for (platform::ui::Button* tool :
         {btnExamTip, btnPracticeTip, btnRoadSign, btnSendFeedback, btnOtherApplication}) {
        // A fixed height of 82 and stretch 1 each, so the five tools share the row width equally.
        tool->setFixedHeight(82);
        tools->addWidget(tool, 1);
    }
    column->addLayout(tools);
    column->addStretch();

    // Spacing must be filled before applySpacing runs, since that method dereferences every stored
    // layout and tile part.
    m_spacing = std::make_unique<Spacing>();
    m_spacing->outer = outer;
    m_spacing->column = column;
    m_spacing->tiles = tiles;
    for (const Tile& tile : {exam, wrong, saved, mostFailed})
        m_spacing->tileParts.push_back({tile.row, tile.texts, tile.disc, tile.subtitle});
    // The first call starts in the wide layout; the first resize below kCompactWidth switches it.
    applySpacing(false);

    using Cell = QRVLicenseLearningDashboardShortcutsTableViewCell;
    // Pairs each button with its handler so one loop can wire all nine touchUpInside signals.
    const std::pair<platform::ui::Button*, void (Cell::*)()> presses[] = {
        {btnTakeExam, &Cell::btnTakeExamTouchUpInside},
        {btnSaved, &Cell::btnSavedTouchUpInside},
        {btnTakWrongQuestion, &Cell::btnTakWrongQuestionTouchUpInside},
        {btnMostFailedQuestion, &Cell::btnMostFailedQuestionTouchUpInside},
        {btnExamTip, &Cell::btnExamTipTouchUpInside},
        {btnPracticeTip, &Cell::btnPracticeTipTouchUpInside},
        {btnRoadSign, &Cell::btnRoadSignTouchUpInside},
        {btnSendFeedback, &Cell::btnSendFeedbackTouchUpInside},
        {btnOtherApplication, &Cell::btnOtherApplicationTouchUpInside},
    };
    for (const auto& [button, press] : presses)
        connect(button, &platform::ui::Button::touchUpInside, this, press);
}

QRVLicenseLearningDashboardShortcutsTableViewCell::~QRVLicenseLearningDashboardShortcutsTableViewCell() =
    default;

void QRVLicenseLearningDashboardShortcutsTableViewCell::resizeEvent(QResizeEvent* event) {
    QRVTableViewCell::resizeEvent(event);
    // Example: a width of 375 gives compact true and 390 gives false; further resizes on the same
    // side of 380 stop early in applySpacing.
    applySpacing(width() < kCompactWidth);
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::applySpacing(bool compact) {
    // Skips the work when the state has not changed, so ordinary resizes do not reset layouts over
    // and over.
    if (m_spacing->compact == compact)
        return;
    m_spacing->compact = compact;
    // Compact trims the horizontal margins from 16 to 10 here and from 12 to 8 inside the card,
    // and the tile gap from 10 to 8.
    m_spacing->outer->setContentsMargins(compact ? 10 : 16, 6, compact ? 10 : 16, 6);
    m_spacing->column->setContentsMargins(compact ? 8 : 12, 12, compact ? 8 : 12, 10);
    m_spacing->tiles->setSpacing(compact ? 8 : 10);
    for (const Spacing::TileParts& tile : m_spacing->tileParts) {
        if (compact)
            tile.row->setContentsMargins(6, 4, 4, 4);
        else
            tile.row->setContentsMargins(10, 8, 8, 8);
        tile.row->setSpacing(compact ? 6 : 10);
        tile.texts->setSpacing(compact ? 0 : 2);
        // Shrinking the disc from 38 to 30 gives the texts 8 more pixels, on top of the smaller
        // row margins and spacing.
        tile.disc->setFixedSize(compact ? 30 : 38, compact ? 30 : 38);
        // On a narrow cell a subtitle may wrap to a second line rather than being cut.
        tile.subtitle->setNumberOfLines(compact ? 2 : 1);
    }
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::reloadCellContent() {
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    // Without a licence being learned the labels keep whatever text they had before.
    if (!license)
        return;
    const QRVDatabaseManager& manager = QRVDatabaseManager::shared();
    // The exam count is always shown, even at zero.
    lblExamSubtitle->setText(QString::number(manager.examCount(*license)) + QStringLiteral(" đề"));
    const qint64 wrong = manager.wrongQuestionCount(*license, std::nullopt);
    // Below one the subtitle is cleared, so no zero count is ever shown for wrong answers.
    lblWrongQuestion->setText(wrong >= 1 ? QString::number(wrong) + QStringLiteral(" câu") : QString());
    const auto bookmarks = manager.bookmarks(license);
    // A missing bookmark list counts as zero, which then clears the saved subtitle the same way.
    const qint64 saved = bookmarks ? qint64(bookmarks->size()) : 0;
    lblBookmarkedQuestion->setText(saved >= 1 ? QString::number(saved) + QStringLiteral(" câu") : QString());
}

// A press does nothing once the delegate is gone.
void QRVLicenseLearningDashboardShortcutsTableViewCell::forward(void (Delegate::*operation)()) {
    // The weak delegate yields null once its object is gone, and the press is then dropped.
    if (Delegate* target = m_delegate.get())
        (target->*operation)();
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::btnTakeExamTouchUpInside() {
    forward(&Delegate::hotToolsDidTapTakeExam);
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::btnSavedTouchUpInside() {
    forward(&Delegate::hotToolsDidTapSavedQuestions);
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::btnTakWrongQuestionTouchUpInside() {
    forward(&Delegate::hotToolsDidTapWrongQuestions);
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::btnMostFailedQuestionTouchUpInside() {
    forward(&Delegate::hotToolsDidTapMostFailedQuestions);
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::btnExamTipTouchUpInside() {
    forward(&Delegate::hotToolsDidTapExamTips);
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::btnPracticeTipTouchUpInside() {
    forward(&Delegate::hotToolsDidTapPracticalTestGuide);
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::btnRoadSignTouchUpInside() {
    forward(&Delegate::hotToolsDidTapRoadSigns);
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::btnSendFeedbackTouchUpInside() {
    forward(&Delegate::hotToolsDidTapSendFeedback);
}

void QRVLicenseLearningDashboardShortcutsTableViewCell::btnOtherApplicationTouchUpInside() {
    forward(&Delegate::hotToolsDidTapOtherApplication);
}
