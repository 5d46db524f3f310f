/*
 * Lays five star labels in a row inside a container, sizes them by style and picks full, half or
 * empty pictures for rateValue. A pan and a tap recognizer, both asking this view whether to
 * begin, turn a touch's x into a whole rating through changeRating(), which redraws and tells the
 * delegate. A new style needs applyStyle() for sizes and reloadRating() for pictures; the
 * constructor applies the default style but sets no pictures.
 */
#include "CustomUI/View/QRVReviewRatingInteractiveView.h"

#include "CustomUI/View/QRVBusinessImage.h"
#include "CustomUI/View/QRVReviewRatingInteractiveViewDelegate.h"
#include "Platform/Foundation/Log.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"

#include <QHBoxLayout>
#include <QLabel>

#include <charconv>
#include <cmath>

namespace {

constexpr int kStarCount = 5;

// One style's star side and gap in points, and the three picture names passed to
// QRVBusinessImage::named().
struct StyleLook {
    qreal width;
    qreal spacing;
    const char* full;
    const char* half;
    const char* empty;
};

StyleLook lookOf(QRVReviewRatingInteractiveView::Style style) {
    using Style = QRVReviewRatingInteractiveView::Style;
    switch (style) {
    case Style::bigBlue:
        return {25, 18, "icon_star_rate_fill", "icon_star_rate_half", "icon_star_rate_empty"};
    case Style::yellow:
        return {16, 4, "icon_star_full", "icon_star_half", "icon_start_empty"};
    case Style::yellowSmall:
        return {11, 2, "icon_star_full", "icon_star_half", "icon_start_empty"};
    }
    // Reached only by a Style value outside the three enumerators, which then looks like bigBlue.
    return {25, 18, "icon_star_rate_fill", "icon_star_rate_half", "icon_star_rate_empty"};
}

} // namespace

QRVReviewRatingInteractiveView::QRVReviewRatingInteractiveView(QWidget* parent) : QKView(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    stackviewContainer = new QWidget(this);
    stackviewContainer->setObjectName(QStringLiteral("stackviewContainer"));
    auto* row = new QHBoxLayout(stackviewContainer);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kStarCount; ++i) {
        auto* star = new QLabel(stackviewContainer);
        star->setScaledContents(true);
        // Touches pass through the stars to this view, where the recognizers read them.
        star->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(star);
        imgStars << star;
    }
    outer->addWidget(stackviewContainer, 0, Qt::AlignLeft | Qt::AlignVCenter);
    outer->addStretch();
    // Only the first star carries the width rule; applyStyle() sets its constant and gives every
    // star the same fixed size.
    constraintImageWidth = QKLayoutConstraint::width(imgStars.front(), 0);
    applyStyle();

    m_pan = new platform::ui::PanGestureRecognizer(this);
    m_pan->setDelegate(this);
    // As on the phone, a drag reports its start, moves, end and cancellation, and a tap only its end.
    using State = platform::ui::GestureRecognizer::State;
    // Every state except Possible and Failed reaches panGestureDidUpdate(), which decides which of
    // them change the rating.
    connect(m_pan, &platform::ui::GestureRecognizer::stateChanged, this, [this](State state) {
        if (state != State::Possible && state != State::Failed)
            panGestureDidUpdate(m_pan);
    });
    m_tap = new platform::ui::TapGestureRecognizer(this);
    m_tap->setDelegate(this);
    connect(m_tap, &platform::ui::GestureRecognizer::stateChanged, this, [this](State state) {
        if (state == State::Ended)
            tapGestureDidUpdate(m_tap);
    });
}

QRVReviewRatingInteractiveView::~QRVReviewRatingInteractiveView() = default;

qreal QRVReviewRatingInteractiveView::starWidth(Style style) {
    return lookOf(style).width;
}

qreal QRVReviewRatingInteractiveView::starSpacing(Style style) {
    return lookOf(style).spacing;
}

void QRVReviewRatingInteractiveView::reloadRating() {
    double x = rateValue;
    // The negated comparison also catches NaN, so NaN, zero and negatives all draw five empty
    // stars; anything above 5 draws five full.
    if (!(x > 0)) // also not a number
        x = 0;
    if (x > kStarCount)
        x = kStarCount;
    const StyleLook look = lookOf(style);
    for (int k = 1; k <= kStarCount && k <= imgStars.size(); ++k) {
        // Star k (from 1) is full when x ≥ k, half when x ≥ k − 0.5, else empty: 3.5 gives stars
        // 1–3 full, 4 half, 5 empty; 3.4 leaves star 4 empty, as a part under a half is dropped.
        const char* name = x >= k ? look.full : (x >= k - 0.5 ? look.half : look.empty);
        imgStars[k - 1]->setPixmap(QRVBusinessImage::named(QString::fromLatin1(name)));
    }
}

void QRVReviewRatingInteractiveView::applyStyle() {
    const StyleLook look = lookOf(style);
    // The rule gets the exact width; the fixed sizes below round it up to whole pixels, and the
    // gap is cut to whole pixels.
    constraintImageWidth->setConstant(look.width);
    // The row shares its width out equally, as a stack view that fills equally does.
    for (QLabel* star : imgStars)
        star->setFixedSize(int(std::ceil(look.width)), int(std::ceil(look.width)));
    stackviewContainer->layout()->setSpacing(int(look.spacing));
}

double QRVReviewRatingInteractiveView::rateValueForLocationX(qreal x) const {
    if (x <= 0)
        return 1;
    // Splits the current width into five equal steps: with width 100, x = 30 gives 2, x = 20 (a
    // boundary) gives 1, and x = 95 or any x past the right edge gives 5. A zero width makes every
    // positive x give 5.
    const qreal step = width() / qreal(kStarCount);
    for (int stars = 1; stars < kStarCount; ++stars)
        if (x <= step * stars)
            return stars;
    return kStarCount;
}

QString QRVReviewRatingInteractiveView::logNumber(double value) {
    char buffer[64];
    // Without a format, std::to_chars writes the shortest digits that read back as the same
    // double, such as "0.1" for 0.1 and "3" for 3.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // Only finite whole numbers gain ".0" ("3" → "3.0", "-3" → "-3.0"); exponent forms such as
    // "1e+20", and "inf" or "nan", stay as written.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

void QRVReviewRatingInteractiveView::panGestureDidUpdate(platform::ui::PanGestureRecognizer* recognizer) {
    if (!recognizer)
        return;
    const QPointF location = recognizer->location();
    platform::log(QStringLiteral("PAN --> ") + logNumber(location.x()) + QLatin1Char(' ') +
                  logNumber(location.y()));
    using State = platform::ui::GestureRecognizer::State;
    const State state = recognizer->state();
    // Other states are logged but leave the rating; each move of a drag sets it again.
    if (state == State::Began || state == State::Changed || state == State::Ended)
        changeRating(location);
}

void QRVReviewRatingInteractiveView::tapGestureDidUpdate(platform::ui::TapGestureRecognizer* recognizer) {
    if (!recognizer)
        return;
    const QPointF location = recognizer->location();
    platform::log(QStringLiteral("TAP --> ") + logNumber(location.x()) + QLatin1Char(' ') +
                  logNumber(location.y()));
    if (recognizer->state() == platform::ui::GestureRecognizer::State::Ended)
        changeRating(location);
}

bool QRVReviewRatingInteractiveView::gestureRecognizerShouldBegin(platform::ui::GestureRecognizer*) {
    // Both recognizers ask here, so clearing allowInteractiveAction keeps taps and drags alike
    // from starting.
    return allowInteractiveAction;
}

void QRVReviewRatingInteractiveView::changeRating(QPointF location) {
    rateValue = rateValueForLocationX(location.x());
    reloadRating();
    // The delegate hears every call, even a drag move that lands on the same rating; a value
    // written straight into rateValue notifies no one.
    if (delegate)
        delegate->reviewRatingView(this, rateValue);
}
