/*
 * Adds nothing to the kit's view beyond passing the parent.
 */
#include "CustomUI/View/QRVView.h"

QRVView::QRVView(QWidget* parent) : QKView(parent) {}

QRVView::~QRVView() = default;
