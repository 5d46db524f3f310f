#pragma once

class QRVReviewRatingInteractiveView;

// Told after the person changed a star rating view's value.
class QRVReviewRatingInteractiveViewDelegate {
public:
    virtual ~QRVReviewRatingInteractiveViewDelegate() = default;
    virtual void reviewRatingView(QRVReviewRatingInteractiveView* view, double didChangeRateValue) = 0;
};
