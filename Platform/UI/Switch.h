#pragma once

#include "Platform/UI/Color.h"

#include <QAbstractButton>

namespace platform::ui {

// An on/off switch. A tap flips it and reports the new state; setting it in code reports nothing.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }
    void setOnTintColor(const Color& color);

    QSize sizeHint() const override { return QSize(51, 31); }

signals:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_onTint = Color::system(SystemColor::SystemGreen);
};

} // namespace platform::ui
