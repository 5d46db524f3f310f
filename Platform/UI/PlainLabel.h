#pragma once

#include <QLabel>

namespace platform::ui {

// A desktop label for any text that may hold data (names, titles, messages, push payloads): it shows the
// text's characters as they stand. A QLabel on its own guesses whether a text is markup, and would draw a
// listing named
// "<b>A</b><img src='…'>" bold with a picture from the disk.
class PlainLabel : public QLabel {
public:
    explicit PlainLabel(QWidget* parent = nullptr) : QLabel(parent) { setTextFormat(Qt::PlainText); }
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr) : PlainLabel(parent) {
        setText(text);
    }
};

} // namespace platform::ui
