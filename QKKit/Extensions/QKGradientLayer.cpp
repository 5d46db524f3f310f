/*
 * Keeps the gradient's model state (points, colours, frame) and a map of colour animations under
 * keys, and asks the host widget to repaint through changed after every change. Each animation is
 * a QVariantAnimation running from 0 to 1; every step blends the from and to lists into
 * m_animated, which presentationColors returns whenever any entry exists, finished or not. stop is
 * the single path that removes an entry: it stops and deletes the animation and reports an early
 * stop to the delegate. paint maps the unit points into the frame and spreads the colours evenly.
 */
#include "QKKit/Extensions/QKGradientLayer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace {

// Linear blend per channel in RGB floats: t 0.5 between opaque red (1,0,0,1) and opaque blue
// (0,0,1,1) gives (0.5,0,0.5,1).
QColor mix(const QColor& a, const QColor& b, qreal t) {
    const QColor x = a.toRgb(), y = b.toRgb();
    return QColor::fromRgbF(
        float(x.redF() + (y.redF() - x.redF()) * t), float(x.greenF() + (y.greenF() - x.greenF()) * t),
        float(x.blueF() + (y.blueF() - x.blueF()) * t), float(x.alphaF() + (y.alphaF() - x.alphaF()) * t));
}

// Lists of different lengths blend position by position; the shorter list's last colour fills in.
QList<QColor> blend(const QList<QColor>& from, const QList<QColor>& to, qreal t) {
    // An empty list cannot be blended position by position, so the start list is shown until t
    // reaches 1.
    if (from.isEmpty() || to.isEmpty())
        return t < 1 ? from : to;
    QList<QColor> result;
    const qsizetype n = std::max(from.size(), to.size());
    for (qsizetype i = 0; i < n; ++i)
        result.append(mix(from.at(std::min(i, from.size() - 1)), to.at(std::min(i, to.size() - 1)), t));
    return result;
}

} // namespace

QKGradientLayer::QKGradientLayer() = default;

QKGradientLayer::~QKGradientLayer() {
    // No delegate hears about animations that end with the layer.
    for (Running& r : m_animations)
        r.delegate = nullptr;
    // Each entry still goes through stop, which disconnects and stops its animation before the
    // members are destroyed.
    removeAllAnimations();
}

void QKGradientLayer::setStartPoint(QPointF point) {
    m_start = point;
    changed();
}

void QKGradientLayer::setEndPoint(QPointF point) {
    m_end = point;
    changed();
}

void QKGradientLayer::setColors(const QList<QColor>& colors) {
    m_colors = colors;
    changed();
}

void QKGradientLayer::setFrame(const QRectF& frame) {
    m_frame = frame;
    changed();
}

void QKGradientLayer::insertInto(QWidget* host) {
    m_host = host;
    changed();
}

// Only the old host needs a repaint; changed would do nothing once m_host is null.
void QKGradientLayer::removeFromSuperlayer() {
    QWidget* old = m_host;
    m_host = nullptr;
    if (old)
        old->update();
}

void QKGradientLayer::addColorsAnimation(const QList<QColor>& target, double seconds,
                                         AnimationDelegate* delegate, const QString& key) {
    // Captured before stop: stop erases the entry under this key, and with no entries left
    // presentationColors would fall back to the model colours, so a replacement starts from what
    // is on screen.
    const QList<QColor> from = presentationColors();
    stop(key);
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Milliseconds, at least 1: 0.25 s gives 250 ms, and 0 or a negative duration gives 1 ms.
    animation->setDuration(std::max(1, int(seconds * 1000)));
    Running running{animation, from, target, delegate, false};
    m_animations.insert(key, running);
    // The entry is looked up by key on every step; m_animated is shared by all keys, so the latest
    // step of any animation is what is shown.
    connect(animation, &QVariantAnimation::valueChanged, this, [this, key](const QVariant& value) {
        auto it = m_animations.find(key);
        if (it == m_animations.end())
            return;
        m_animated = blend(it->from, it->to, value.toReal());
        changed();
    });
    // A finished signal from an animation already replaced under the same key fails the identity
    // check and is ignored.
    connect(animation, &QVariantAnimation::finished, this, [this, key, animation] {
        auto it = m_animations.find(key);
        if (it == m_animations.end() || it->animation != animation)
            return;
        // Held at its end (filled forwards, not removed) until someone removes it.
        it->done = true;
        m_animated = it->to;
        // Copied out before the callback, because the delegate may add a new animation under this
        // key, which replaces the entry the iterator points to.
        AnimationDelegate* d = it->delegate;
        animation->deleteLater();
        changed();
        if (d)
            d->animationDidStop(this, true);
    });
    animation->start();
}

void QKGradientLayer::stop(const QString& key) {
    auto it = m_animations.find(key);
    if (it == m_animations.end())
        return;
    // Copied before erasing, so the delegate is called when the entry is already gone and may
    // safely remove or add animations.
    const Running running = *it;
    m_animations.erase(it);
    if (running.animation) {
        // Disconnecting drops both lambdas, so the stopped animation can no longer write into
        // m_animated.
        running.animation->disconnect(this);
        running.animation->stop();
        running.animation->deleteLater();
    }
    changed();
    // A held (done) animation was already reported as finished, so removing it calls no delegate.
    if (!running.done && running.delegate)
        running.delegate->animationDidStop(this, false);
}

void QKGradientLayer::removeAnimation(const QString& key) {
    stop(key);
}

void QKGradientLayer::removeAllAnimations() {
    // The map is read again on each pass because a delegate called from stop may remove further
    // entries itself.
    while (!m_animations.isEmpty())
        stop(m_animations.firstKey());
}

QList<QColor> QKGradientLayer::presentationColors() const {
    // Once the last entry is removed the model colours show again, whatever m_animated holds.
    return m_animations.isEmpty() ? m_colors : m_animated;
}

void QKGradientLayer::paint(QPainter& painter) const {
    const QList<QColor> shown = presentationColors();
    // Nothing is drawn with no colours or an empty frame.
    if (shown.isEmpty() || m_frame.isEmpty())
        return;
    const QPointF origin = m_frame.topLeft();
    // Unit points are scaled into the frame: frame (10,20,100,50) with start (0.5,0) gives
    // (60,20).
    const QPointF start(origin.x() + m_start.x() * m_frame.width(),
                        origin.y() + m_start.y() * m_frame.height());
    const QPointF end(origin.x() + m_end.x() * m_frame.width(), origin.y() + m_end.y() * m_frame.height());
    QLinearGradient gradient(start, end);
    // A single colour is set at both ends, which fills the frame with that colour.
    if (shown.size() == 1) {
        gradient.setColorAt(0, shown.first());
        gradient.setColorAt(1, shown.first());
    } else {
        for (qsizetype i = 0; i < shown.size(); ++i)
            gradient.setColorAt(qreal(i) / qreal(shown.size() - 1), shown.at(i));
    }
    painter.fillRect(m_frame, gradient);
}

void QKGradientLayer::changed() {
    // m_host is a QPointer, so a destroyed host reads as null and no update is asked for.
    if (m_host)
        m_host->update();
}
