#pragma once

#include <QWidget>

// The check mark of the settings rows, drawn in the app's tint so that it follows the light or dark look.
class QRVCheckMarkView : public QWidget {
    Q_OBJECT
public:
    explicit QRVCheckMarkView(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
