#pragma once

#include "CustomUI/View/QRVView.h"
#include "Platform/UI/Color.h"

// A thin progress track with its fill. The fill's width is the progress times the track width, rounded; a
// progress above 1 keeps that width as computed but is drawn no wider than the track.
class QRVDashboardProgressView : public QRVView {
    Q_OBJECT
public:
    explicit QRVDashboardProgressView(QWidget* parent = nullptr);
    ~QRVDashboardProgressView() override;

    // The full track width in points; the track takes this width. Screen width - 135 unless set.
    qreal progressSizeWidth() const { return m_progressSizeWidth; }
    void setProgressSizeWidth(qreal width);

    // The fill and the tint colour it is painted in.
    QWidget* viewTint() const { return m_viewTint; }
    const platform::ui::Color& tintColor() const { return m_tintColor; }
    void setTintColor(const platform::ui::Color& color);

    double progress() const { return _progress; }
    void setProgress(double progress);
    // round(progress x track width), halves away from zero; what the fill's width rule holds.
    qreal constraintViewTintWidth() const { return m_tintWidth; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTint();

    qreal m_progressSizeWidth;
    QWidget* m_viewTint = nullptr;
    platform::ui::Color m_tintColor;
    qreal m_tintWidth = 0;
    double _progress = 0;
};
