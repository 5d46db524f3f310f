#pragma once

#include "QKKit/Base/QKViewController.h"

#include <QPointer>

class QLabel;

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// Tells the learner, on a page of its own presented over the About screen, why the app shows advertising.
// It shows no ad and has one button, which closes it.
class KVNRewardAdOptInIntroViewController : public QKViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Vì sao bạn thấy quảng cáo?");
    static inline const QString kMessage = QStringLiteral(
        "Feldane hiển thị quảng cáo để có kinh phí duy trì và phát triển ứng dụng, nhờ vậy bạn "
        "được ôn thi miễn phí. Cám ơn bạn đã thông cảm và đồng hành cùng chúng tôi!");
    static inline const QString kCloseTitle = QStringLiteral("Đã hiểu");

    KVNRewardAdOptInIntroViewController();
    ~KVNRewardAdOptInIntroViewController() override;

    // The opener's wish that the page offers no rewarded ad; this page never offers one.
    bool shouldHideRewardAds = false;

    // Outlets.
    QPointer<platform::ui::Label> lblTitle;
    QPointer<QLabel> imgBanner;
    QPointer<platform::ui::Label> lblMessage;
    QPointer<platform::ui::Button> btnClose;

    void setUpUIOnViewDidLoad() override;
    platform::ui::StatusBarStyle preferredStatusBarStyle() const override;

    void btnCloseTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;
};
