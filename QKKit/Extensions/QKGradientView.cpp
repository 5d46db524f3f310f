/*
 * Owns one QKGradientLayer and draws it in paintEvent once it has been inserted into this view. A
 * static gradient sets the layer's points and colours once. An animated gradient stores the colour
 * sets and registers the view as the layer's delegate; each finished step commits the reached set
 * as the layer's model colours and starts the next step under the same key. Any step stopped early
 * makes the view clear the layer's animations, which ends the cycle. resizeEvent keeps the layer's
 * frame equal to the view's rect.
 */
#include "QKKit/Extensions/QKGradientView.h"

#include <QPainter>

std::optional<QKGradientView::Point> QKGradientView::pointFromRawValue(int rawValue) {
    // Checked against the last enumerator: 8 or -1 give absent.
    if (rawValue < 0 || rawValue > int(Point::bottomRight))
        return std::nullopt;
    return Point(rawValue);
}

QPointF QKGradientView::unitPoint(Point point) {
    switch (point) {
    case Point::left:
        return {0, 0.5};
    case Point::top:
        return {0.5, 0};
    case Point::right:
        return {1, 0.5};
    case Point::bottom:
        return {0.5, 1};
    case Point::topLeft:
        return {0, 0};
    case Point::topRight:
        return {1, 0};
    case Point::bottomLeft:
        return {0, 1};
    case Point::bottomRight:
        return {1, 1};
    }
    // Reached only by a value cast outside the enumerators.
    return {0, 0};
}

QKGradientView::QKGradientView(QWidget* parent) : QKView(parent) {}

QKGradientView::~QKGradientView() {
    // The cycle ends with the view; the layer must not call back into it.
    if (m_gradientLayer) {
        m_gradientLayer->removeFromSuperlayer();
        _colorSets.reset();
        m_gradientLayer.reset();
    }
}

void QKGradientView::setGradientLayer(std::unique_ptr<QKGradientLayer> layer) {
    // The old layer is detached so it stops repainting this view; the new one is not inserted
    // until a gradient is added.
    if (m_gradientLayer)
        m_gradientLayer->removeFromSuperlayer();
    m_gradientLayer = std::move(layer);
    update();
}

void QKGradientView::_setUpGradientLayer() {
    if (!m_gradientLayer)
        return;
    // Clearing animations first reports earlier steps as stopped early; animationDidStop then
    // calls removeAllAnimations again, which finds the map already emptying.
    m_gradientLayer->removeAllAnimations();
    m_gradientLayer->removeFromSuperlayer();
    // The frame is taken from the current rect; later size changes reach it through resizeEvent.
    m_gradientLayer->setFrame(QRectF(rect()));
    m_gradientLayer->setDrawsAsynchronously(true);
    m_gradientLayer->insertInto(this);
}

void QKGradientView::addStaticGradient(Point startPoint, Point endPoint,
                                       const std::optional<QList<QColor>>& colors) {
    if (!colors || colors->isEmpty() || !m_gradientLayer)
        return;
    _setUpGradientLayer();
    m_gradientLayer->setStartPoint(unitPoint(startPoint));
    m_gradientLayer->setEndPoint(unitPoint(endPoint));
    m_gradientLayer->setColors(*colors);
}

void QKGradientView::addAnimatedGradient(Point startPoint, Point endPoint, double duration,
                                         const std::optional<QList<QList<QColor>>>& colorSets) {
    if (!colorSets || colorSets->isEmpty() || !m_gradientLayer)
        return;
    _colorSets = colorSets;
    _currentAnimationDuration = duration;
    _setUpGradientLayer();
    m_gradientLayer->setStartPoint(unitPoint(startPoint));
    m_gradientLayer->setEndPoint(unitPoint(endPoint));
    // Set 0 becomes the model colours; the next step increments to 1. With a single set the index
    // wraps back to 0, animating set 0 to itself.
    _currentColorIndex = 0;
    m_gradientLayer->setColors(_colorSets->first());
    _animateGradientToNextColorSet();
}

void QKGradientView::removeAnimatedGradient() {
    if (m_gradientLayer)
        m_gradientLayer->removeAnimation(_animationKey);
}

void QKGradientView::_animateGradientToNextColorSet() {
    if (!_colorSets || !m_gradientLayer)
        return;
    _currentColorIndex += 1;
    // Wraps around: with three sets the steps go 1, 2, 0, 1, and so on.
    if (_currentColorIndex >= _colorSets->size())
        _currentColorIndex = 0;
    // The shared key makes each step replace the previous, held one, whose finish was already
    // reported, so no early-stop callback follows.
    m_gradientLayer->addColorsAnimation(_colorSets->at(_currentColorIndex), _currentAnimationDuration, this,
                                        _animationKey);
}

void QKGradientView::animationDidStop(QKGradientLayer* layer, bool finished) {
    if (!m_gradientLayer || layer != m_gradientLayer.get())
        return;
    // Not finished means the step was removed or replaced, and clearing every animation ends the
    // cycle.
    if (!finished) {
        m_gradientLayer->removeAllAnimations();
        return;
    }
    if (!_colorSets || _colorSets->isEmpty())
        return;
    // Keeps the index inside the list before it is used.
    if (_currentColorIndex >= _colorSets->size())
        _currentColorIndex = 0;
    // The reached set becomes the model colours, so removing the held animation leaves the same
    // colours on screen.
    m_gradientLayer->setColors(_colorSets->at(_currentColorIndex));
    _animateGradientToNextColorSet();
}

void QKGradientView::removeFromSuperview() {
    if (m_gradientLayer) {
        m_gradientLayer->removeAllAnimations();
        m_gradientLayer->removeFromSuperlayer();
    }
    hide();
    setParent(nullptr);
}

void QKGradientView::resizeEvent(QResizeEvent* event) {
    QKView::resizeEvent(event);
    // setFrame repaints the view through the layer's changed.
    if (m_gradientLayer)
        m_gradientLayer->setFrame(QRectF(rect()));
}

void QKGradientView::paintEvent(QPaintEvent* event) {
    QKView::paintEvent(event);
    // A layer that is set but not yet inserted into this view is not drawn.
    if (m_gradientLayer && m_gradientLayer->superlayer() == this) {
        QPainter painter(this);
        m_gradientLayer->paint(painter);
    }
}
