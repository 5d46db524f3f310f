#include "Platform/UI/PlainPaste.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform::ui {

namespace {

bool isReadOnly(const QWidget* input) {
    if (const auto* line = qobject_cast<const QLineEdit*>(input))
        return line->isReadOnly();
    if (const auto* box = qobject_cast<const QTextEdit*>(input))
        return box->isReadOnly();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(input))
        return box->isReadOnly();
    return true;
}

// Where a click of the middle button puts the text: the cursor moves there first, as on a desktop.
void moveCursorTo(QWidget* input, const QPoint& pos) {
    if (auto* line = qobject_cast<QLineEdit*>(input))
        line->setCursorPosition(line->cursorPositionAt(pos));
    else if (auto* box = qobject_cast<QTextEdit*>(input))
        box->setTextCursor(box->cursorForPosition(pos));
    else if (auto* box = qobject_cast<QPlainTextEdit*>(input))
        box->setTextCursor(box->cursorForPosition(pos));
}

QMenu* standardMenu(QWidget* input) {
    if (auto* line = qobject_cast<QLineEdit*>(input))
        return line->createStandardContextMenu();
    if (auto* box = qobject_cast<QTextEdit*>(input))
        return box->createStandardContextMenu();
    if (auto* box = qobject_cast<QPlainTextEdit*>(input))
        return box->createStandardContextMenu();
    return nullptr;
}

} // namespace

bool PlainPaste::isPasteAction(const QAction* action) {
    // A box's menu names its paste; a field's is known by its text.
    return action->objectName() == QLatin1String("edit-paste") ||
           action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"));
}

PlainPaste::PlainPaste(QWidget* input) : QObject(input), m_input(input) {
    setObjectName(QStringLiteral("_ui_plainPaste"));
}

void PlainPaste::install(QWidget* input) {
    if (!input || input->findChild<PlainPaste*>(QStringLiteral("_ui_plainPaste"), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new PlainPaste(input);
    input->installEventFilter(filter);
    // A box's clicks and menu requests reach its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(input))
        area->viewport()->installEventFilter(filter);
}

bool PlainPaste::paste(QWidget* input, QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!input || !clipboard || isReadOnly(input))
        return false;
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return false;
    const QString text = clipboard->text(mode); // the one read of the clipboard
    if (text.isEmpty())
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(input)) {
        line->insert(text);
    } else if (auto* box = qobject_cast<QTextEdit*>(input)) {
        box->insertPlainText(text);
        box->ensureCursorVisible();
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(input)) {
        box->insertPlainText(text);
        box->ensureCursorVisible();
    }
    return true;
}

void PlainPaste::showMenu(const QPoint& globalPos) {
    QMenu* menu = standardMenu(m_input);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        if (!isPasteAction(action))
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, m_input, [input = m_input] { paste(input); });
    }
    menu->popup(globalPos);
}

bool PlainPaste::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == m_input && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            paste(m_input);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (mouse->button() != Qt::MiddleButton || !clipboard || !clipboard->supportsSelection())
            break;
        if (event->type() == QEvent::MouseButtonRelease && !isReadOnly(m_input)) {
            moveCursorTo(m_input, mouse->position().toPoint());
            paste(m_input, QClipboard::Selection);
        }
        return true;
    }
    case QEvent::ContextMenu:
        if (m_input->contextMenuPolicy() == Qt::DefaultContextMenu) {
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform::ui
