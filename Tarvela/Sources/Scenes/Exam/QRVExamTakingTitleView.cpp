/*
 * Defines the title view's constructor, which only passes the parent on to QWidget.
 */
#include "Scenes/Exam/QRVExamTakingTitleView.h"

QRVExamTakingTitleView::QRVExamTakingTitleView(QWidget* parent) : QWidget(parent) {}
