#pragma once

#include "Platform/UI/Color.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <memory>

class QWidget;

namespace platform::ui {

class RoundedPieces;

// What the phone's view layers add to a widget: rounded corners (clipping the children or not), a border
// drawn over the content, and a drop shadow. The widget's background colour (setBackgroundColor) is painted
// in the rounded shape, with soft edges, and what is under the widget shows past its corners. Clipping to the
// corners draws the colour the widget stands on over them, past the widget's own drawing and its children.
// A layer belongs to its widget and is made on first use.
class Layer : public QObject {
    Q_OBJECT
public:
    static Layer* of(QWidget* widget);
    ~Layer() override;

    qreal cornerRadius() const { return m_radius; }
    void setCornerRadius(qreal radius);
    bool masksToBounds() const { return m_masks; }
    void setMasksToBounds(bool masks);
    void setBorder(const Color& color, qreal width);
    // A shadow shows only while the layer does not clip to its bounds.
    void setShadow(const Color& color, QPointF offset, qreal opacity, qreal radius);
    void removeShadow();
    bool hasShadow() const { return m_shadowOpacity > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Layer(QWidget* widget);
    void apply();
    void paintBackground();

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_edge; // the corners outside the shape and the border, over the content (a child the
                              // widget may delete)
    std::unique_ptr<RoundedPieces> m_background; // the shape cut for painting, at the widget's size
    qreal m_radius = 0;
    bool m_masks = false;
    Color m_borderColor;
    qreal m_borderWidth = 0;
    Color m_shadowColor;
    QPointF m_shadowOffset;
    qreal m_shadowOpacity = 0;
    qreal m_shadowRadius = 0;
};

} // namespace platform::ui
