#pragma once

#include "Platform/UI/TableViewHeaderFooterView.h"

#include <QPointer>

class QRVOfferArticleDetailViewController;

namespace platform::ui {
class Button;
}

// The offer article's foot: one rounded button that follows the offer's own link.
class QRVOfferDetailActionFooterView : public platform::ui::TableViewHeaderFooterView {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 58;

    QRVOfferDetailActionFooterView();
    ~QRVOfferDetailActionFooterView() override;

    QPointer<platform::ui::Button> btnAction;
    QPointer<QRVOfferArticleDetailViewController> containerViewController;

    void btnActionTouchUpInside();
};
