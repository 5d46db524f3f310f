/*
 * Constructs and destroys the bar's input; all behaviour is the platform text view's.
 */
#include "CustomUI/View/QKFooterTextInputBarTextView.h"

QKFooterTextInputBarTextView::QKFooterTextInputBarTextView(QWidget* parent)
    : platform::ui::TextView(parent) {}

QKFooterTextInputBarTextView::~QKFooterTextInputBarTextView() = default;
