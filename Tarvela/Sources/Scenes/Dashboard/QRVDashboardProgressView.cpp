/*
 * Sizes a progress track and lays its fill child over it from the left edge. The track width
 * starts from the screen width and can be reset later. setProgress stores the rounded fill width.
 * placeTint clamps that width to the track's current width on every progress change and every
 * resize, so the fill never draws past the track.
 */
#include "Scenes/Dashboard/QRVDashboardProgressView.h"

#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"

#include <cmath>

namespace {
constexpr qreal kScreenInset = 135;
}

QRVDashboardProgressView::QRVDashboardProgressView(QWidget* parent)
    : QRVView(parent), m_progressSizeWidth(QKDeviceExtensions::screenSize().width() - kScreenInset) {
    platform::ui::setBackgroundColor(this,
                                     platform::ui::Color::system(platform::ui::SystemColor::SystemFill));
    m_viewTint = new QWidget(this);
    m_viewTint->setObjectName(QStringLiteral("viewTint"));
    // Clicks on the fill reach the track beneath it.
    m_viewTint->setAttribute(Qt::WA_TransparentForMouseEvents);
    setProgressSizeWidth(m_progressSizeWidth);
    placeTint();
}

QRVDashboardProgressView::~QRVDashboardProgressView() = default;

void QRVDashboardProgressView::setProgressSizeWidth(qreal width) {
    // A negative width becomes 0, and the fixed width is rounded up, so a width of 100.4 fixes the
    // track at 101.
    m_progressSizeWidth = qMax<qreal>(0, width);
    setFixedWidth(int(std::ceil(m_progressSizeWidth)));
}

void QRVDashboardProgressView::setTintColor(const platform::ui::Color& color) {
    m_tintColor = color;
    platform::ui::setBackgroundColor(m_viewTint, color);
}

void QRVDashboardProgressView::setProgress(double progress) {
    _progress = progress;
    // The width is stored before clamping: on a 300-point track, 0.5025 gives 150.75, which is
    // kept as 151.
    m_tintWidth = std::round(progress * m_progressSizeWidth);
    placeTint();
}

void QRVDashboardProgressView::resizeEvent(QResizeEvent* event) {
    QRVView::resizeEvent(event);
    placeTint();
}

void QRVDashboardProgressView::placeTint() {
    // The fill is clamped to 0..width(), so a stored 330 on a 300-wide track draws 300 wide.
    const int shown = int(qBound<qreal>(0, m_tintWidth, width()));
    m_viewTint->setGeometry(0, 0, shown, height());
}
