/*
 * Shows a placeholder over a view by giving the view a child Overlay that is found again by its
 * object name, so the view itself carries all the state. show() makes or revives the overlay and
 * fades it in; hide() marks it leaving and fades it out, deleting it at the end unless a show() in
 * between cleared the flag. Once started, the sweep repeats until the overlay is deleted.
 */
#include "Platform/UI/Skeleton.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace platform::ui {

namespace {

// overlayOf finds an overlay only by this object name.
const char* const kOverlayName = "_ui_skeleton";
const Color kBase(QColor(226, 226, 230), QColor(58, 58, 60));
const Color kShine(QColor(244, 244, 246), QColor(80, 80, 84));

// Covers its view, follows its size, and draws the sweeping band.
class Overlay : public QWidget {
public:
    explicit Overlay(QWidget* view) : QWidget(view) {
        setObjectName(QString::fromLatin1(kOverlayName));
        // Presses go through to the view the overlay covers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_fade = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_fade);
        m_sweep = new QVariantAnimation(this);
        m_sweep->setStartValue(0.0);
        m_sweep->setEndValue(1.0);
        m_sweep->setDuration(Skeleton::kSweepMs);
        // A loop count of -1 repeats the sweep without end.
        m_sweep->setLoopCount(-1);
        connect(m_sweep, &QVariantAnimation::valueChanged, this, [this] { update(); });
        // The filter keeps the overlay the same size as the view when it resizes.
        view->installEventFilter(this);
        setGeometry(view->rect());
        // Raised above the view's other children so the placeholder covers them.
        raise();
        QWidget::show();
    }

    bool leaving = false;

    void fade(bool in, std::function<void()> done = {}) {
        if (in)
            m_sweep->start();
        Animation::finish(m_transition);
        // The start opacity is read after the previous run is finished, and the step interpolates
        // linearly from it: going from 0.4 to 0, t = 0.5 sets 0.2.
        const qreal from = m_fade->opacity();
        const qreal to = in ? 1.0 : 0.0;
        m_transition = Animation::run(
            this, Skeleton::kTransitionMs, true,
            [this, from, to](qreal t) { m_fade->setOpacity(from + (to - from) * t); }, std::move(done),
            QEasingCurve::Linear);
    }
    // A new overlay starts invisible so its first fade rises from zero.
    void startFromTransparent() { m_fade->setOpacity(0); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // Returning false leaves the resize to reach the view as usual.
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = width();
        // As the value runs from 0 to 1, the centre moves from -w/2 to 3w/2, so the band of width
        // w starts just off the left edge and ends just off the right: with w = 200 the centre
        // goes from -100 to 300.
        const qreal centre = -w / 2 + m_sweep->currentValue().toDouble() * w * 2;
        QLinearGradient band(centre - w / 2, 0, centre + w / 2, 0);
        band.setColorAt(0, kBase.resolved(this));
        band.setColorAt(0.5, kShine.resolved(this));
        band.setColorAt(1, kBase.resolved(this));
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        p.drawRoundedRect(rect(), 4, 4);
    }

private:
    QGraphicsOpacityEffect* m_fade = nullptr;
    QVariantAnimation* m_sweep = nullptr;
    QPointer<AnimationRun> m_transition;
};

Overlay* overlayOf(const QWidget* view) {
    // Only overlays carry the name, so the cast is safe.
    return view ? static_cast<Overlay*>(view->findChild<QWidget*>(QString::fromLatin1(kOverlayName),
                                                                  Qt::FindDirectChildrenOnly))
                : nullptr;
}

} // namespace

void Skeleton::show(QWidget* view) {
    if (!view)
        return;
    Overlay* overlay = overlayOf(view);
    // An overlay that is not leaving is already showing, so nothing changes.
    if (overlay && !overlay->leaving)
        return;
    if (!overlay) {
        overlay = new Overlay(view);
        overlay->startFromTransparent();
    }
    // Clearing the flag on a leaving overlay stops its pending fade-out callback from deleting it.
    overlay->leaving = false;
    overlay->fade(true);
}

void Skeleton::hide(QWidget* view) {
    Overlay* overlay = overlayOf(view);
    if (!overlay || overlay->leaving)
        return;
    overlay->leaving = true;
    // The overlay may be deleted with its view before the fade ends; the QPointer then reads null.
    const QPointer<Overlay> guard(overlay);
    overlay->fade(false, [guard] {
        if (guard && guard->leaving) {
            guard->setObjectName(QString()); // a later show() makes a fresh one
            guard->deleteLater();
        }
    });
}

bool Skeleton::isShowing(const QWidget* view) {
    const Overlay* overlay = overlayOf(view);
    // An overlay that is fading out already counts as not showing.
    return overlay && !overlay->leaving;
}

} // namespace platform::ui
