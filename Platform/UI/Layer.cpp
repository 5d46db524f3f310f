#include "Platform/UI/Layer.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform::ui {

// A rounded rectangle cut for painting: its four corner squares, each split along the curve into the part
// inside the shape and the part outside it, and the bands between the squares, wholly inside. Only the squares
// need soft edges, and the bands are plain rectangles: a soft-edged fill costs what its path spans, and one over
// the whole widget was shared out among the raster engine's threads at every frame, for a few pixels of edge.
// Corners that do not fit squares of whole pixels (a pill of odd size) are kept whole: the shape inside, the
// rest of the rectangle outside.
class RoundedPieces {
public:
    void update(QSize size, qreal radius) {
        if (size == m_size && radius == m_radius)
            return;
        m_size = size;
        m_radius = radius;
        const QRectF whole{QRect(QPoint(), size)};
        QPainterPath shape;
        shape.addRoundedRect(whole, radius, radius);
        for (QRect& band : bands)
            band = QRect();
        for (int i = 0; i < 4; ++i)
            inside[i] = outside[i] = QPainterPath();
        const int side = int(std::ceil(radius));
        if (side <= 0 || 2 * side > size.width() || 2 * side > size.height()) {
            QPainterPath rectangle;
            rectangle.addRect(whole);
            inside[0] = shape;
            outside[0] = rectangle.subtracted(shape);
            return;
        }
        const int w = size.width();
        const int h = size.height();
        const QPoint origins[] = {{0, 0}, {w - side, 0}, {0, h - side}, {w - side, h - side}};
        for (int i = 0; i < 4; ++i) {
            QPainterPath square;
            square.addRect(QRectF(QRect(origins[i], QSize(side, side))));
            inside[i] = square.intersected(shape);
            outside[i] = square.subtracted(shape);
        }
        bands[0] = QRect(side, 0, w - 2 * side, side);
        bands[1] = QRect(0, side, w, h - 2 * side);
        bands[2] = QRect(side, h - side, w - 2 * side, side);
    }

    // The shape in the colour, with soft edges.
    void fillInside(QPainter& p, const QColor& colour) const {
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const QRect& band : bands)
            if (!band.isEmpty())
                p.fillRect(band, colour);
        fillAll(p, inside, colour);
    }
    // The rectangle outside the shape in the colour, with soft edges.
    void fillOutside(QPainter& p, const QColor& colour) const { fillAll(p, outside, colour); }

private:
    static void fillAll(QPainter& p, const QPainterPath (&pieces)[4], const QColor& colour) {
        p.setRenderHint(QPainter::Antialiasing);
        for (const QPainterPath& piece : pieces)
            if (!piece.isEmpty())
                p.fillPath(piece, colour);
    }

    QSize m_size;
    qreal m_radius = -1;
    QPainterPath inside[4];
    QPainterPath outside[4];
    QRect bands[3];
};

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
                m_pieces.update(size(), radius);
                m_pieces.fillOutside(p, backdrop);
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
    RoundedPieces m_pieces;
};

} // namespace

Layer::Layer(QWidget* widget) : QObject(widget), m_widget(widget) {
    setObjectName(QStringLiteral("_ui_layer"));
    widget->installEventFilter(this);
}

Layer::~Layer() = default;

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
    if (!m_background)
        m_background = std::make_unique<RoundedPieces>();
    m_background->update(w->size(), m_radius);
    QPainter p(w);
    m_background->fillInside(p, bg.resolved(w));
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
