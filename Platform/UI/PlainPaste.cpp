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
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>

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

// The line ends the app's text limits count as lines.
bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

// A pasted text as a one-line field takes it: each run of line ends is one space, and those that end the
// text (an address copied with its line end) are left out.
QString asOneLine(QString text) {
    static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    qsizetype end = text.size();
    while (end > 0 && isLineEnd(text.at(end - 1)))
        --end;
    text.truncate(end);
    return text.replace(lineEnds, QStringLiteral(" "));
}

// The input's standard menu for a click at that point of the screen: a text view's tells whether a link is
// under it.
QMenu* standardMenu(QWidget* input, const QPoint& globalPos) {
    if (auto* line = qobject_cast<QLineEdit*>(input))
        return line->createStandardContextMenu();
    if (auto* box = qobject_cast<QTextEdit*>(input)) {
        const QPoint scrolled(box->horizontalScrollBar()->value(), box->verticalScrollBar()->value());
        return box->createStandardContextMenu(box->viewport()->mapFromGlobal(globalPos) + scrolled);
    }
    if (auto* box = qobject_cast<QPlainTextEdit*>(input))
        return box->createStandardContextMenu();
    return nullptr;
}

// The entries of an input's standard menu in the app's words. A box's menu names its entries; a field's
// are known by Qt's own texts (before their shortcut), which both menus share.
struct MenuWord {
    const char* name;
    const char* qtText;
    const char* word;
};

constexpr MenuWord kMenuWords[] = {
    {"edit-undo", "&Undo", "Hoàn tác"},    {"edit-redo", "&Redo", "Làm lại"},
    {"edit-cut", "Cu&t", "Cắt"},           {"edit-copy", "&Copy", "Sao chép"},
    {"edit-paste", "&Paste", "Dán"},       {"edit-delete", "Delete", "Xoá"},
    {"select-all", "Select All", "Chọn tất cả"},
    {"link-copy", "Copy &Link Location", "Sao chép liên kết"}, // an HTML view's; usable over a link
};

const MenuWord* menuWordOf(const QAction* action) {
    const QString name = action->objectName();
    const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    for (const MenuWord& entry : kMenuWords) {
        if (name == QLatin1String(entry.name))
            return &entry;
        for (const char* context : {"QLineEdit", "QWidgetTextControl"})
            if (text == QCoreApplication::translate(context, entry.qtText))
                return &entry;
    }
    return nullptr;
}

// Where a menu of that size opened at the pointer shows inside the area: after the pointer where it fits,
// before it (to the left, above) where it does not, and never past the area's edges.
QPoint placeInside(const QPoint& pointer, const QSize& size, const QRect& area) {
    QPoint at = pointer;
    if (at.x() + size.width() > area.x() + area.width())
        at.rx() -= size.width();
    if (at.y() + size.height() > area.y() + area.height())
        at.ry() -= size.height();
    at.rx() = std::clamp(at.x(), area.x(), std::max(area.x(), area.x() + area.width() - size.width()));
    at.ry() = std::clamp(at.y(), area.y(), std::max(area.y(), area.y() + area.height() - size.height()));
    return at;
}

} // namespace

bool PlainPaste::isPasteAction(const QAction* action) {
    const MenuWord* entry = menuWordOf(action);
    return entry && qstrcmp(entry->name, "edit-paste") == 0;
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
        line->insert(asOneLine(text));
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
    QMenu* menu = standardMenu(m_input, globalPos);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        const MenuWord* entry = menuWordOf(action);
        if (!entry)
            continue;
        // The name first: a field's entry is known by its text only until the text is the app's.
        action->setObjectName(QLatin1String(entry->name));
        action->setText(QString::fromUtf8(entry->word));
        if (!isPasteAction(action))
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, m_input, [input = m_input] { paste(input); });
    }
    // The phone's window is the screen the person sees: the menu opens inside it.
    const QWidget* window = m_input->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    menu->popup(placeInside(globalPos, menu->sizeHint(), area));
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
