#pragma once

#include <QClipboard>
#include <QObject>

class QAction;
class QWidget;

namespace platform::ui {

// Paste in the app's text inputs (one-line fields and multi-line boxes) as the app does it: the clipboard's
// text is read once and put in as plain text, from the paste keys, the context menu's paste and the middle
// button. Qt's own paste into a multi-line box asks the clipboard's data object several times and crashes
// inside Qt when the program that owned the clipboard has gone away meanwhile; and a clipboard that holds no
// text changes nothing here, where Qt's field would drop the selected text. A one-line field takes a run of
// pasted line ends as a space (those that end the pasted text add nothing): kept, they would be unseen lines.
// The input's context menu is Qt's with its words in Vietnamese, placed inside the input's window.
// The platform's inputs (TextField, TextBox, TextView) have it from their making, and so have its HTML views
// (WebView), whose menu it is too.
class PlainPaste : public QObject {
    Q_OBJECT
public:
    // Takes the paste of a QLineEdit, QTextEdit or QPlainTextEdit into these hands; more calls do nothing.
    static void install(QWidget* input);
    // Puts the clipboard's (or the selection's) text into the input at its cursor, in place of its selected
    // text; answers whether anything went in. A read-only input takes nothing.
    static bool paste(QWidget* input, QClipboard::Mode mode = QClipboard::Clipboard);
    // The paste of an input's context menu.
    static bool isPasteAction(const QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PlainPaste(QWidget* input);
    void showMenu(const QPoint& globalPos);

    QWidget* m_input;
};

} // namespace platform::ui
