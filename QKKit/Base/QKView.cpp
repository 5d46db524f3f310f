/*
 * Defines the base view's constructor and destructor out of line; the constructor forwards the
 * parent to QWidget.
 */
#include "QKKit/Base/QKView.h"

QKView::QKView(QWidget* parent) : QWidget(parent) {}

QKView::~QKView() = default;
