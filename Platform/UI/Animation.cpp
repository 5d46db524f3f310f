#include "Platform/UI/Animation.h"

namespace platform::ui {

namespace {
bool g_enabled = true;
}

bool Animation::enabled() {
    return g_enabled;
}

void Animation::setEnabled(bool enabled) {
    g_enabled = enabled;
}

QPointer<QVariantAnimation> Animation::run(QObject* context, int ms, bool animated,
                                           std::function<void(qreal)> step, std::function<void()> done,
                                           QEasingCurve curve) {
    if (!animated || !g_enabled || ms <= 0 || !context) {
        if (step)
            step(1.0);
        if (done)
            done();
        return nullptr;
    }
    auto* animation = new QVariantAnimation(context);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation, [step](const QVariant& v) {
        if (step)
            step(v.toDouble());
    });
    QObject::connect(animation, &QVariantAnimation::finished, animation, [done] {
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

void Animation::finish(const QPointer<QVariantAnimation>& animation) {
    if (animation && animation->state() == QAbstractAnimation::Running)
        animation->setCurrentTime(animation->totalDuration());
}

} // namespace platform::ui
