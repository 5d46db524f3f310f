#pragma once

#include <QWidget>

// A hairline: one device pixel thick on any screen, in the separator colour.
class QRVLineView : public QWidget {
    Q_OBJECT
public:
    explicit QRVLineView(QWidget* parent = nullptr);
    ~QRVLineView() override;

    // Gives every height rule among the view's own constraints the thickness of one device pixel. Runs when
    // the view is made; a layout that adds height rules of its own runs it again.
    void awakeFromNib();
};
