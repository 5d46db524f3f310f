/*
 * Hooks the app's paste handling and EmojiText into every new one-line field.
 */
#include "Platform/UI/TextField.h"

#include "Platform/UI/EmojiText.h"
#include "Platform/UI/PlainPaste.h"

namespace platform::ui {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    PlainPaste::install(this);
    EmojiText::follow(this);
}

} // namespace platform::ui
