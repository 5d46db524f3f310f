#pragma once

#include "Platform/UI/GestureRecognizer.h"
#include "QKKit/Base/QKView.h"

#include <QList>
#include <QPointer>
#include <QString>

class QKLayoutConstraint;
class QLabel;
class QRVReviewRatingInteractiveViewDelegate;

namespace platform::ui {
class PanGestureRecognizer;
class TapGestureRecognizer;
} // namespace platform::ui

// Five stars for a rating from 0 to 5 in half stars, in one of three looks. When interaction is allowed a
// tap or a drag across the row sets a whole rating from 1 to 5 (tap and drag are logged with where they
// were).
class QRVReviewRatingInteractiveView : public QKView, private platform::ui::GestureRecognizer::Delegate {
    Q_OBJECT
public:
    enum class Style { bigBlue, yellow, yellowSmall };

    explicit QRVReviewRatingInteractiveView(QWidget* parent = nullptr);
    ~QRVReviewRatingInteractiveView() override;

    // Not owned; a delegate that goes away before the view must clear this.
    QRVReviewRatingInteractiveViewDelegate* delegate = nullptr;
    QWidget* stackviewContainer = nullptr;
    // Left to right.
    QList<QLabel*> imgStars;
    QKLayoutConstraint* constraintImageWidth = nullptr;
    double rateValue = 0;
    bool allowInteractiveAction = true;
    Style style = Style::bigBlue;

    // Draws the stars for rateValue: a star is full from its number on, half from half a star below it.
    void reloadRating();
    // The star size and spacing of the style; the star pictures follow at the next reloadRating().
    void applyStyle();
    // The whole rating for a place along the view: its fifth the place falls in (a boundary takes the lower
    // rating), 1 at or before the left edge.
    double rateValueForLocationX(qreal x) const;

    void panGestureDidUpdate(platform::ui::PanGestureRecognizer* recognizer);
    void tapGestureDidUpdate(platform::ui::TapGestureRecognizer* recognizer);

    static qreal starWidth(Style style);
    static qreal starSpacing(Style style);
    // The shortest text that reads back as the same number, with at least one digit after the point.
    static QString logNumber(double value);

private:
    bool gestureRecognizerShouldBegin(platform::ui::GestureRecognizer* recognizer) override;
    void changeRating(QPointF location);

    QPointer<platform::ui::PanGestureRecognizer> m_pan;
    QPointer<platform::ui::TapGestureRecognizer> m_tap;
};
