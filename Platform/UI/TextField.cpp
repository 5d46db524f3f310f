#include "Platform/UI/TextField.h"

#include "Platform/UI/PlainPaste.h"

namespace platform::ui {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    PlainPaste::install(this);
}

} // namespace platform::ui
