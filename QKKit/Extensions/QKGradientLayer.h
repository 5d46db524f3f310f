#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QVariantAnimation>

class QPainter;
class QWidget;

// The stand-in for the phone's gradient layer: a linear gradient of evenly spaced colours from a start to an
// end point (unit points of its frame), drawn under the content of the view it is inserted into, with
// animations of its colours under keys. While an animation runs the layer shows the animated colours; when it
// finishes it holds its final colours until removed. colors() is the model value, which an animation does not
// change.
class QKGradientLayer : public QObject {
    Q_OBJECT
public:
    // Told when an animation ends: finished, or stopped early because it was removed or replaced.
    class AnimationDelegate {
    public:
        virtual ~AnimationDelegate() = default;
        virtual void animationDidStop(QKGradientLayer* layer, bool finished) = 0;
    };

    QKGradientLayer();
    ~QKGradientLayer() override;

    QPointF startPoint() const { return m_start; }
    void setStartPoint(QPointF point);
    QPointF endPoint() const { return m_end; }
    void setEndPoint(QPointF point);
    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    bool drawsAsynchronously() const { return m_async; }
    void setDrawsAsynchronously(bool async) { m_async = async; }

    // The view the layer is drawn in, if any; inserting puts it under everything else the view draws.
    QWidget* superlayer() const { return m_host; }
    void insertInto(QWidget* host);
    void removeFromSuperlayer();

    // Animates the colours to the target over the duration, replacing an animation under the same key.
    void addColorsAnimation(const QList<QColor>& target, double seconds, AnimationDelegate* delegate,
                            const QString& key);
    bool hasAnimation(const QString& key) const { return m_animations.contains(key); }
    void removeAnimation(const QString& key);
    void removeAllAnimations();

    // What is on screen now: the running or held animation's colours, else the model colours.
    QList<QColor> presentationColors() const;
    void paint(QPainter& painter) const;

private:
    struct Running {
        QPointer<QVariantAnimation> animation;
        QList<QColor> from;
        QList<QColor> to;
        AnimationDelegate* delegate = nullptr;
        bool done = false;
    };
    void stop(const QString& key);
    void changed();

    QPointF m_start{0.5, 0};
    QPointF m_end{0.5, 1};
    QList<QColor> m_colors;
    QRectF m_frame;
    bool m_async = false;
    QPointer<QWidget> m_host;
    QMap<QString, Running> m_animations;
    QList<QColor> m_animated; // the latest animated colours
};
