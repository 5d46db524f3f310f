#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The stand-in for the phone's layout constraints, as far as screens use them: a width or height rule that a
// view holds as one of its own constraints, found again by attribute and item, switched on and off, its
// constant changed. An active rule without a second item fixes its first item's width or height to the
// constant (rounded up to whole points, so a hairline stays visible); rules between two items are kept for
// look-ups only, the widgets' layouts do the rest.
class QKLayoutConstraint : public QObject {
    Q_OBJECT
public:
    // The phone platform's raw values.
    enum class Attribute { notAnAttribute = 0, width = 7, height = 8 };

    // Made as one of the owner's own constraints (and owned by it).
    static QKLayoutConstraint* make(QWidget* owner, QWidget* firstItem, Attribute firstAttribute,
                                    QWidget* secondItem, Attribute secondAttribute, qreal constant,
                                    bool active = true);
    // A view's own fixed height or width.
    static QKLayoutConstraint* height(QWidget* view, qreal constant, bool active = true);
    static QKLayoutConstraint* width(QWidget* view, qreal constant, bool active = true);
    // The view's own constraints, in the order they were made; none of its superview's.
    static QList<QKLayoutConstraint*> constraints(const QWidget* view);

    QWidget* firstItem() const { return m_firstItem; }
    Attribute firstAttribute() const { return m_firstAttribute; }
    QWidget* secondItem() const { return m_secondItem; }
    Attribute secondAttribute() const { return m_secondAttribute; }
    qreal constant() const { return m_constant; }
    void setConstant(qreal constant);
    bool isActive() const { return m_active; }
    void setActive(bool active);

private:
    QKLayoutConstraint(QWidget* owner, QWidget* firstItem, Attribute firstAttribute, QWidget* secondItem,
                       Attribute secondAttribute, qreal constant);
    void apply();
    void release();

    QPointer<QWidget> m_firstItem;
    Attribute m_firstAttribute;
    QPointer<QWidget> m_secondItem;
    Attribute m_secondAttribute;
    qreal m_constant;
    bool m_active = false;
};
