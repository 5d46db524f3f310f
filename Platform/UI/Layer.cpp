#include "Platform/UI/Layer.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace platform::ui {

namespace {

// The colour a widget stands on: that of the nearest widget under it that fills its background, else its
// window's.
QColor backdropOf(const QWidget* widget) {
    for (const QWidget* under = widget->parentWidget(); under; under = under->parentWidget()) {
        const Color bound = backgroundColor(under);
        if (bound.isValid() && bound.resolved(under).alpha() == 255)
            return bound.resolved(under);
        const QColor fill = under->palette().color(under->backgroundRole());
        if ((under->autoFillBackground() || under->isWindow()) && fill.alpha() == 255)
            return fill;
    }
    return {};
}

// Drawn over the widget's content by a child that takes no input: outside the rounded shape, the colour the
// widget stands on, with soft edges, so that neither the widget's own drawing nor its children show past the
// corners; then the border. Painting the corners every time leaves no pixel of an earlier frame there, and
// costs four small fills where a clip through an offscreen picture repainted the whole widget.
class EdgeOverlay : public QWidget {
public:
    EdgeOverlay(QWidget* parent, const Layer* layer) : QWidget(parent), m_layer(layer) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    Color borderColor;
    qreal borderWidth = 0;

    bool drawsAnything() const {
        return (m_layer->masksToBounds() && m_layer->cornerRadius() > 0) || borderWidth > 0;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal radius = m_layer->cornerRadius();
        if (m_layer->masksToBounds() && radius > 0) {
            const QColor backdrop = backdropOf(parentWidget());
            if (backdrop.isValid()) {
                if (m_cornersSize != size() || m_cornersRadius != radius) {
                    QPainterPath outside;
                    outside.addRect(QRectF(rect()));
                    QPainterPath shape;
                    shape.addRoundedRect(QRectF(rect()), radius, radius);
                    m_corners = outside.subtracted(shape);
                    m_cornersSize = size();
                    m_cornersRadius = radius;
                }
                p.fillPath(m_corners, backdrop);
            }
        }
        if (borderWidth > 0) {
            p.setPen(QPen(borderColor.resolved(this), borderWidth));
            p.setBrush(Qt::NoBrush);
            const qreal inset = borderWidth / 2;
            const qreal r = std::max<qreal>(0, radius - inset);
            p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), r, r);
        }
    }

private:
    const Layer* m_layer;
    QPainterPath m_corners;
    QSize m_cornersSize;
    qreal m_cornersRadius = -1;
};

} // namespace

Layer::Layer(QWidget* widget) : QObject(widget), m_widget(widget) {
    setObjectName(QStringLiteral("_ui_layer"));
    widget->installEventFilter(this);
}

Layer* Layer::of(QWidget* widget) {
    if (!widget)
        return nullptr;
    if (auto* existing = widget->findChild<Layer*>(QStringLiteral("_ui_layer"), Qt::FindDirectChildrenOnly))
        return existing;
    return new Layer(widget);
}

void Layer::setCornerRadius(qreal radius) {
    m_radius = std::max<qreal>(0, radius);
    apply();
}

void Layer::setMasksToBounds(bool masks) {
    m_masks = masks;
    apply();
}

void Layer::setBorder(const Color& color, qreal width) {
    m_borderColor = color;
    m_borderWidth = std::max<qreal>(0, width);
    apply();
}

void Layer::setShadow(const Color& color, QPointF offset, qreal opacity, qreal radius) {
    m_shadowColor = color;
    m_shadowOffset = offset;
    m_shadowOpacity = std::clamp<qreal>(opacity, 0, 1);
    m_shadowRadius = std::max<qreal>(0, radius);
    apply();
}

void Layer::removeShadow() {
    m_shadowOpacity = 0;
    apply();
}

void Layer::apply() {
    if (!m_widget)
        return;
    QWidget* w = m_widget;
    // A rounded background is painted here, not filled square by the palette.
    w->setProperty("_ui_roundedBackground", m_radius > 0);
    if (m_radius > 0)
        w->setAutoFillBackground(false);
    else if (backgroundColor(w).isValid())
        w->setAutoFillBackground(backgroundColor(w).resolved(w).alpha() > 0);
    auto* edge = static_cast<EdgeOverlay*>(m_edge.data());
    if (!edge && ((m_masks && m_radius > 0) || (m_borderWidth > 0 && m_borderColor.isValid())))
        m_edge = edge = new EdgeOverlay(w, this);
    if (edge) {
        edge->borderColor = m_borderColor;
        edge->borderWidth = m_borderColor.isValid() ? m_borderWidth : 0;
        edge->setGeometry(w->rect());
        edge->setVisible(edge->drawsAnything());
        edge->raise();
        edge->update();
    }
    const bool shadow = m_shadowOpacity > 0 && !m_masks;
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(w->graphicsEffect());
    if (shadow) {
        if (!effect) {
            effect = new QGraphicsDropShadowEffect(w);
            w->setGraphicsEffect(effect);
        }
        QColor c = m_shadowColor.resolved(w);
        c.setAlphaF(c.alphaF() * m_shadowOpacity);
        effect->setColor(c);
        effect->setOffset(m_shadowOffset);
        effect->setBlurRadius(m_shadowRadius * 2); // a layer's radius is about half of the blur's extent
    } else if (effect) {
        w->setGraphicsEffect(nullptr);
    }
    w->update();
}

void Layer::paintBackground() {
    QWidget* w = m_widget;
    const Color bg = backgroundColor(w);
    if (!bg.isValid() || m_radius <= 0)
        return;
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(bg.resolved(w));
    p.drawRoundedRect(QRectF(w->rect()), m_radius, m_radius);
}

bool Layer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        paintBackground(); // under the widget's own painting
        break;
    case QEvent::Resize:
        apply();
        break;
    case QEvent::ChildAdded:
        if (m_edge)
            m_edge->raise();
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform::ui
