#pragma once

#include "QKKit/Base/QKView.h"
#include "QKKit/Extensions/QKGradientLayer.h"

#include <QColor>
#include <QList>

#include <memory>
#include <optional>

// A view with a colour gradient under its content: a static one, or one that cycles through colour sets,
// animating from each set to the next for as long as the view lives or until the cycle is removed.
class QKGradientView : public QKView, public QKGradientLayer::AnimationDelegate {
    Q_OBJECT
public:
    // The phone platform's raw values.
    enum class Point {
        left = 0,
        top = 1,
        right = 2,
        bottom = 3,
        topLeft = 4,
        topRight = 5,
        bottomLeft = 6,
        bottomRight = 7
    };
    // Absent for any other raw value.
    static std::optional<Point> pointFromRawValue(int rawValue);
    // The point in the unit square of the gradient.
    static QPointF unitPoint(Point point);

    explicit QKGradientView(QWidget* parent = nullptr);
    ~QKGradientView() override;

    virtual QKGradientLayer* gradientLayer() const { return m_gradientLayer.get(); }
    virtual void setGradientLayer(std::unique_ptr<QKGradientLayer> layer);

    // An absent or empty list changes nothing, not even a gradient already shown.
    virtual void addStaticGradient(Point startPoint, Point endPoint,
                                   const std::optional<QList<QColor>>& colors);
    // Shows set 0 at once, then animates to set 1, 2, ... and back to 0, each step over the duration.
    virtual void addAnimatedGradient(Point startPoint, Point endPoint, double duration,
                                     const std::optional<QList<QList<QColor>>>& colorSets);
    // Ends the cycle; the layer keeps the colours last assigned to it.
    virtual void removeAnimatedGradient();
    // Ends the gradient, then the view leaves its parent; the caller owns it from then on.
    virtual void removeFromSuperview();

    void animationDidStop(QKGradientLayer* layer, bool finished) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    virtual void _setUpGradientLayer();
    virtual void _animateGradientToNextColorSet();

    std::unique_ptr<QKGradientLayer> m_gradientLayer = std::make_unique<QKGradientLayer>();
    std::optional<QList<QList<QColor>>> _colorSets;
    int _currentColorIndex = 0;
    double _currentAnimationDuration = 1.0;
    QString _animationKey = QStringLiteral("_animationKeyChangeColor");
};
