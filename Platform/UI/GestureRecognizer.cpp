/*
 * Arbitrates pointer gestures for the whole process through one GestureArbiter, which every
 * GestureRecognizer joins when constructed and leaves when destroyed. A left press makes
 * candidates of the enabled recognizers on visible views holding the pressed widget. Each move
 * asks the candidates to decide until one recognises and may begin; that one becomes the owner and
 * gets every later move, and the pressed widget gets a release at kCancellationPoint. A release
 * ends the owner, or reports to the remaining candidates, and then all state is reset.
 */
#include "Platform/UI/GestureRecognizer.h"

#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform::ui {

// Sees every pointer event of the process once, at the window, before any widget does.
class GestureArbiter : public QObject {
public:
    // Created on first use, parented to qApp and installed as its event filter, so every
    // recognizer shares this one arbiter.
    static GestureArbiter& instance() {
        static GestureArbiter* arbiter = [] {
            auto* a = new GestureArbiter(qApp);
            qApp->installEventFilter(a);
            return a;
        }();
        return *arbiter;
    }

    void add(GestureRecognizer* r) { m_all.push_back(r); }
    void remove(GestureRecognizer* r) {
        m_all.erase(std::remove(m_all.begin(), m_all.end(), r), m_all.end());
        m_candidates.erase(std::remove(m_candidates.begin(), m_candidates.end(), r), m_candidates.end());
        if (m_owner == r)
            m_owner = nullptr;
    }
    // Only the owner is cancelled: it hears cancelled, then its state passes through Cancelled
    // back to Possible, so stateChanged fires twice. A disabled candidate that is not the owner
    // stays listed until move drops it.
    void cancel(GestureRecognizer* r) {
        if (m_owner != r)
            return;
        m_owner = nullptr;
        r->cancelled();
        r->setState(GestureRecognizer::State::Cancelled);
        r->setState(GestureRecognizer::State::Possible);
    }

protected:
    // A press is never consumed. Moves and releases are consumed only while a gesture owns the
    // touch, which keeps them from the widgets.
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
            type != QEvent::MouseButtonRelease)
            return false;
        auto* window = qobject_cast<QWindow*>(receiver);
        if (!window)
            return false;
        auto* me = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress)
            return press(window, me);
        if (type == QEvent::MouseMove)
            return move(me);
        return release(me);
    }

private:
    explicit GestureArbiter(QObject* parent) : QObject(parent) {}

    static QWidget* topLevelFor(QWindow* window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window)
                return w;
        return nullptr;
    }

    // Counts the widget and its ancestors, e.g. a direct child of a top-level widget gives 2, so
    // deeper views give larger counts.
    static int depth(const QWidget* w) {
        int d = 0;
        for (; w; w = w->parentWidget())
            ++d;
        return d;
    }

    bool press(QWindow* window, QMouseEvent* me) {
        // Each press starts afresh: candidates left from an earlier touch get touchEnded, and any
        // owner is forgotten.
        reset();
        if (me->button() != Qt::LeftButton)
            return false;
        QWidget* top = topLevelFor(window);
        if (!top)
            return false;
        const QPoint pos = me->position().toPoint();
        QWidget* target = top->childAt(pos);
        if (!target)
            target = top;
        m_target = target;
        m_global = me->globalPosition();
        for (GestureRecognizer* r : m_all) {
            QWidget* v = r->view();
            // A recognizer takes part only when it is enabled, its view exists and is visible, and
            // the view is the target or one of its ancestors; acceptsPress may still refuse it.
            if (!r->isEnabled() || !v || !v->isVisible() || (v != target && !v->isAncestorOf(target)))
                continue;
            const QPointF local = v->mapFromGlobal(m_global);
            if (r->acceptsPress(local)) {
                r->m_pressLocation = local;
                m_candidates.push_back(r);
            }
        }
        // Edge swipes first, then the innermost view's gestures.
        std::stable_sort(m_candidates.begin(), m_candidates.end(),
                         [](GestureRecognizer* a, GestureRecognizer* b) {
                             if (a->isEdgeGesture() != b->isEdgeGesture())
                                 return a->isEdgeGesture();
                             // stable_sort keeps registration order among equals, and the larger
                             // depth sorts first, so the innermost view is asked first.
                             return depth(a->view()) > depth(b->view());
                         });
        m_tracking = !m_candidates.empty();
        for (GestureRecognizer* r : m_candidates)
            r->pressed(r->m_pressLocation);
        return false;
    }

    bool move(QMouseEvent* me) {
        // Once the touch is owned, every move goes to the owner in its view's coordinates and is
        // consumed, even when the view is gone.
        if (m_owner) {
            if (QWidget* v = m_owner->view())
                m_owner->moved(v->mapFromGlobal(me->globalPosition()), me->timestamp());
            return true;
        }
        if (!m_tracking || !(me->buttons() & Qt::LeftButton))
            return false;
        // Candidates are asked in sorted order, with both points mapped into their own view. The
        // first that recognises and may begin wins, and the rest are not asked. A failure, or a
        // recognition that shouldBegin refuses, drops that candidate with touchEnded.
        for (auto it = m_candidates.begin(); it != m_candidates.end();) {
            GestureRecognizer* r = *it;
            QWidget* v = r->view();
            if (!v || !r->isEnabled()) {
                it = m_candidates.erase(it);
                continue;
            }
            const QPointF pressPos = v->mapFromGlobal(m_global);
            const QPointF pos = v->mapFromGlobal(me->globalPosition());
            const auto decision = r->decide(pressPos, pos);
            if (decision == GestureRecognizer::Decision::Undecided) {
                ++it;
                continue;
            }
            if (decision == GestureRecognizer::Decision::Recognised && r->shouldBegin()) {
                begin(r, pressPos, pos, me->timestamp());
                return true;
            }
            it = m_candidates.erase(it);
            r->touchEnded();
        }
        m_tracking = !m_candidates.empty();
        return false;
    }

public:
    // A gesture that recognises itself without a move (a long press) takes the touch while it is offered it.
    bool claim(GestureRecognizer* r, QPointF pos) {
        if (m_owner || std::find(m_candidates.begin(), m_candidates.end(), r) == m_candidates.end() ||
            !r->shouldBegin())
            return false;
        QWidget* v = r->view();
        // The press point is the stored global press position mapped into the view, or pos when
        // the view is gone. With no event to read, the time comes from the clock.
        begin(r, v ? v->mapFromGlobal(m_global) : pos, pos, QDateTime::currentMSecsSinceEpoch());
        return true;
    }

private:
    void begin(GestureRecognizer* r, QPointF pressPos, QPointF pos, qint64 timestamp) {
        // The winner is removed first so that dropCandidates sends touchEnded only to the losers.
        // The pressed widget is cancelled before began, and the state becomes Began last.
        m_candidates.erase(std::remove(m_candidates.begin(), m_candidates.end(), r), m_candidates.end());
        dropCandidates();
        m_owner = r;
        m_tracking = false;
        cancelTarget();
        r->began(pressPos, pos, timestamp);
        r->setState(GestureRecognizer::State::Began);
    }

    // The list is swapped out before notifying, so a touchEnded handler that changes the
    // candidates cannot disturb this loop.
    void dropCandidates() {
        std::vector<GestureRecognizer*> left;
        left.swap(m_candidates);
        for (GestureRecognizer* r : left)
            r->touchEnded();
    }

    bool release(QMouseEvent* me) {
        // Without an owner, each surviving candidate hears released before reset sends touchEnded.
        // With an owner, reset runs first, then the owner hears ended and its state passes through
        // Ended back to Possible.
        GestureRecognizer* owner = m_owner;
        if (!owner) {
            // Guarded copies: acting on the release may close the screen the other candidates belong to.
            std::vector<QPointer<GestureRecognizer>> pending(m_candidates.begin(), m_candidates.end());
            for (const QPointer<GestureRecognizer>& r : pending)
                if (QWidget* v = r ? r->view() : nullptr)
                    r->released(v->mapFromGlobal(me->globalPosition()));
        }
        reset();
        if (!owner)
            return false;
        if (QWidget* v = owner->view())
            owner->ended(v->mapFromGlobal(me->globalPosition()), me->timestamp());
        owner->setState(GestureRecognizer::State::Ended);
        owner->setState(GestureRecognizer::State::Possible);
        return true;
    }

    // The widget that got the press sees it end away from itself, so it neither clicks nor stays pressed.
    void cancelTarget() {
        // Skipped when no widget got the press or the widget has since been destroyed. The
        // synthetic release also passes the application filter, but its receiver is a widget, not
        // a window, so eventFilter lets it by.
        if (!m_target)
            return;
        const QPointF far = GestureRecognizer::kCancellationPoint;
        QMouseEvent release(QEvent::MouseButtonRelease, far, m_target->mapToGlobal(far), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_target, &release);
    }

    void reset() {
        dropCandidates();
        m_owner = nullptr;
        m_tracking = false;
        m_target = nullptr;
    }

    std::vector<GestureRecognizer*> m_all;
    // The recognizers still deciding on the current touch, in the order they are asked.
    std::vector<GestureRecognizer*> m_candidates;
    GestureRecognizer* m_owner = nullptr;
    // True while candidates remain and no gesture owns the touch; move ignores moves otherwise.
    bool m_tracking = false;
    QPointer<QWidget> m_target;
    QPointF m_global;
};

GestureRecognizer::GestureRecognizer(QWidget* view) : QObject(view), m_view(view) {
    GestureArbiter::instance().add(this);
}

GestureRecognizer::~GestureRecognizer() {
    GestureArbiter::instance().remove(this);
}

void GestureRecognizer::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled)
        GestureArbiter::instance().cancel(this);
}

bool GestureRecognizer::isCancellation(const QMouseEvent* event) {
    return event && event->type() == QEvent::MouseButtonRelease && event->position() == kCancellationPoint;
}

bool GestureRecognizer::claimTouch(QPointF pos) {
    return GestureArbiter::instance().claim(this, pos);
}

bool GestureRecognizer::shouldBegin() {
    if (!m_enabled)
        return false;
    const bool begin = m_delegate ? m_delegate->gestureRecognizerShouldBegin(this) : defaultShouldBegin();
    if (!begin) {
        setState(State::Failed);
        setState(State::Possible);
    }
    return begin;
}

void GestureRecognizer::setState(State state) {
    // Setting the current state again emits nothing, except Changed, which emits on every call.
    if (m_state == state && state != State::Changed)
        return;
    m_state = state;
    emit stateChanged(state);
}

} // namespace platform::ui
