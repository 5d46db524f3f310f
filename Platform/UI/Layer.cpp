#include "Platform/UI/Layer.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsEffect>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace platform::ui {

namespace {

// The border, drawn over the widget's content by a child that takes no input.
class BorderOverlay : public QWidget {
public:
    BorderOverlay(QWidget* parent, const Layer* layer) : QWidget(parent), m_layer(layer) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    Color color;
    qreal width = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        if (width <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color.resolved(this), width));
        p.setBrush(Qt::NoBrush);
        const qreal inset = width / 2;
        const qreal r = std::max<qreal>(0, m_layer->cornerRadius() - inset);
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), r, r);
    }

private:
    const Layer* m_layer;
};

// Cuts the widget and its children to the rounded shape with soft edges: a clip or mask is all or nothing
// per pixel, which leaves a stair-stepped corner. Input still reaches the whole rectangle, as on the phone.
class RoundedClip : public QGraphicsEffect {
public:
    RoundedClip(QObject* parent, const Layer* layer) : QGraphicsEffect(parent), m_layer(layer) {}

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (source.isNull())
            return;
        const qreal radius = m_layer->cornerRadius();
        if (source.cacheKey() != m_sourceKey || radius != m_radius) {
            const qreal ratio = source.devicePixelRatio();
            QImage shaped(source.size(), QImage::Format_ARGB32_Premultiplied);
            shaped.setDevicePixelRatio(ratio);
            shaped.fill(Qt::transparent);
            QPainter p(&shaped);
            // The shape with soft edges first, then the content kept only as far as the shape covers.
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath outline;
            outline.addRoundedRect(QRectF(QPointF(), QSizeF(source.size()) / ratio), radius, radius);
            p.fillPath(outline, Qt::black);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.drawPixmap(0, 0, source);
            p.end();
            m_shaped = std::move(shaped);
            m_sourceKey = source.cacheKey();
            m_radius = radius;
        }
        painter->drawImage(offset, m_shaped);
    }

private:
    const Layer* m_layer;
    QImage m_shaped;
    qint64 m_sourceKey = 0;
    qreal m_radius = -1;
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
    auto* clip = dynamic_cast<RoundedClip*>(w->graphicsEffect());
    if (m_masks && m_radius > 0) {
        if (!clip)
            w->setGraphicsEffect(new RoundedClip(w, this));
    } else if (clip) {
        w->setGraphicsEffect(nullptr);
    }
    if (m_borderWidth > 0 && m_borderColor.isValid()) {
        if (!m_border)
            m_border = new BorderOverlay(w, this);
        auto* border = static_cast<BorderOverlay*>(m_border);
        border->color = m_borderColor;
        border->width = m_borderWidth;
        border->setGeometry(w->rect());
        border->show();
        border->raise();
        border->update();
    } else if (m_border) {
        m_border->hide();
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
        if (m_border)
            m_border->raise();
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform::ui
