#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QMouseEvent;

namespace platform::ui {

// A gesture made with the pointer on a view. Gestures are decided before the widgets see the moves: when a
// drag starts, the gestures under the pointer are asked in turn (edge swipes first, then the innermost
// view's) and the first that recognises its movement takes the drag; the widget that got the press then sees
// a release outside itself, so a drag never ends as a tap. A press that no gesture takes reaches the widgets
// unchanged.
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        // Asked once the movement is recognised, before the gesture begins; false makes it fail.
        virtual bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) = 0;
    };

    // The recognizer belongs to the view (a child object of it).
    explicit GestureRecognizer(QWidget* view);
    ~GestureRecognizer() override;

    QWidget* view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    Delegate* delegate() const { return m_delegate; }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    State state() const { return m_state; }
    // Where the pointer went down for the current (or last) gesture, in the view's coordinates.
    QPointF pressLocation() const { return m_pressLocation; }
    // Whether the gesture may begin now: enabled, then the delegate's answer (or the default one).
    bool shouldBegin();

    // A widget whose press a gesture takes over gets a release at this point, far outside itself.
    static constexpr QPointF kCancellationPoint{-100000, -100000};
    static bool isCancellation(const QMouseEvent* event);

signals:
    void stateChanged(platform::ui::GestureRecognizer::State state);

protected:
    enum class Decision { Undecided, Recognised, Failed };

    // The arbiter's questions and reports, in the view's coordinates.
    virtual bool acceptsPress(QPointF pos) const { return true; }
    virtual bool isEdgeGesture() const { return false; }
    virtual Decision decide(QPointF pressPos, QPointF pos) const = 0;
    virtual void began(QPointF pressPos, QPointF pos, qint64 timestamp) = 0;
    virtual void moved(QPointF pos, qint64 timestamp) = 0;
    virtual void ended(QPointF pos, qint64 timestamp) = 0;
    virtual void cancelled() = 0;
    // The pointer went down where the gesture may begin, and the touch ended without the gesture taking it.
    virtual void pressed(QPointF pos) {}
    // The pointer went up while the gesture was still undecided (no gesture had taken the touch); touchEnded
    // follows.
    virtual void released(QPointF pos) {}
    virtual void touchEnded() {}
    // Begins the gesture now, without waiting for a move; false when another gesture has the touch already.
    bool claimTouch(QPointF pos);
    // The answer when no delegate is set.
    virtual bool defaultShouldBegin() { return true; }

    void setState(State state);

private:
    QPointer<QWidget> m_view;
    Delegate* m_delegate = nullptr;
    bool m_enabled = true;
    State m_state = State::Possible;
    QPointF m_pressLocation;

    friend class GestureArbiter;
};

} // namespace platform::ui
