#pragma once

#include <QWidget>

// The navigation title of the exam-taking screen: a plain view 100 x 40 points that holds the clock.
class QRVExamTakingTitleView : public QWidget {
    Q_OBJECT
public:
    explicit QRVExamTakingTitleView(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {100, 40}; }
};
