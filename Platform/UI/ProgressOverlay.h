#pragma once

#include "Platform/UI/Animation.h"
#include "Platform/UI/Timer.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace platform::ui {

class ActivityIndicator;
class Window;

// The progress box in the middle of the key window: a spinning indicator, a progress ring, or a success or
// failure mark, each with an optional text. While it blocks interaction it covers the whole window and takes
// every tap. A success or failure text stays visible for its display time (longer for longer texts) and then
// the box closes by itself; a dismissal asked for during that time waits for its end, so the text is read.
class ProgressOverlay : public QWidget {
    Q_OBJECT
public:
    enum class State { Indicator, Progress, Success, Failure };

    static void show(const std::optional<QString>& text, bool allowsInteraction);
    static void showProgress(double fraction, const std::optional<QString>& text, bool allowsInteraction);
    static void showSuccess(const std::optional<QString>& text);
    static void showError(const std::optional<QString>& text);
    static void dismiss();
    // The key window's box while it is on screen.
    static ProgressOverlay* current();
    // How long a success or failure text stays: 1.5 to 5 seconds, by its length.
    static int displayMilliseconds(const QString& text);

    State state() const { return m_state; }
    QString text() const;
    double progress() const { return m_progress; }
    bool blocksInteraction() const { return m_blocks; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ProgressOverlay(Window* window);
    static ProgressOverlay* forKeyWindow();
    void present(State state, const std::optional<QString>& text, bool blocks, double progress);
    void close();
    void setOpacity(qreal opacity);
    void place();
    QRect boxRect() const;

    State m_state = State::Indicator;
    double m_progress = 0;
    bool m_blocks = false;
    qreal m_opacity = 0;
    QLabel* m_label = nullptr;
    ActivityIndicator* m_indicator = nullptr;
    Timer m_visibleTime;           // success and failure texts: how long they stay
    QPointer<AnimationRun> m_fade; // the fade in or out under way
};

} // namespace platform::ui
