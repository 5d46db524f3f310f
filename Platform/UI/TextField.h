#pragma once

#include <QLineEdit>

namespace platform::ui {

// The platform's one-line text field. Its paste is the app's own (PlainPaste), from its making: a line end
// pasted into it goes in as a space, and its menu speaks Vietnamese and stays in the window.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);
};

} // namespace platform::ui
