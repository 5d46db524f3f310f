#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Formatted lines for the system log. Lines are written verbatim; nothing in them is read as a format.

// The message is evaluated only here, and an absent message writes nothing.
using QKLogMessage = std::function<std::optional<QString>()>;

// "[File:42 - function()] message", with the last path component of the file name.
void qk_log(const QKLogMessage& message, const QString& fileName, const QString& functionName,
            int lineNumber);
// "[File:42 - function()]"
void qk_logFlag(const QString& fileName, const QString& functionName, int lineNumber);
// The view's geometry in its parent; nothing for a null view.
void qk_Log_Frame(const QWidget* view, const QString& description);
// The view's own rectangle; nothing for a null view.
void qk_Log_Bound(const QWidget* view, const QString& description);
// Every installed font family with the names of its faces.
void qk_Log_AllSuppotedFonts();
