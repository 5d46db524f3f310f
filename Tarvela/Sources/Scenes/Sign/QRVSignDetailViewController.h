#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "QKKit/Base/QKViewController.h"

#include <memory>

class QKLayoutConstraint;
class QRVSign;
class QRVSignImageView;

namespace platform::ui {
class Label;
}

// One traffic sign in full: its picture across the screen, its code, its name and its description. The sign
// is read once, when the view loads; without a sign the screen stays empty.
class QRVSignDetailViewController : public QKViewController, public QRVFlowNavigationHandleable {
    Q_OBJECT
public:
    static constexpr qreal kDescriptionLineSpaceFactor = 0.3;

    QRVSignDetailViewController();
    ~QRVSignDetailViewController() override;

    // Set by the opener before the view loads.
    std::shared_ptr<QRVSign> sign;

    QRVSignImageView* imgImage = nullptr;
    QKLayoutConstraint* constraintImageWidth = nullptr;
    platform::ui::Label* lblSignID = nullptr;
    platform::ui::Label* lblTitle = nullptr;
    platform::ui::Label* lblDesc = nullptr;

    void setUpHeaderFooterBarsStatus() override;
    // Closes the screen by the way it was shown.
    void btnBackTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
};
