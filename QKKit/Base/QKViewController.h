#pragma once

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Storyboard.h"
#include "Platform/UI/ViewController.h"
#include "QKKit/Base/QKModelIntegratableProtocol.h"
#include "QKKit/Base/QKPopBackGestureHandleable.h"
#include "QKKit/Base/QKViewControllerInitializeProtocol.h"

#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

// The base screen. It turns the platform's life cycle into a fixed order of set-up hooks, which screens
// override instead of the life-cycle operations:
//   view loaded (once): setUpInstancesOnViewDidLoad, setUpUIOnViewDidLoad, then defaultBackgroundColor
//                        (a colour replaces the view's background; none keeps it), then isViewDidLoad;
//   every appearance:   setUpHeaderFooterBarsStatus before setUpUIOnViewWillAppear.
// Keyboard notifications reach the four size-and-duration hooks while registered.
class QKViewController : public platform::ui::ViewController,
                         public QKViewControllerInitializeProtocol,
                         public QKPopBackGestureHandleable,
                         public QKModelIntegratableProtocol {
    Q_OBJECT
public:
    explicit QKViewController(QObject* parent = nullptr);
    ~QKViewController() override;

    bool isViewDidLoad() const { return m_isViewDidLoad; }
    void setIsViewDidLoad(bool loaded) { m_isViewDidLoad = loaded; }
    // True from did-appear until will-disappear.
    bool isViewAppearing() const { return m_isViewAppearing; }
    void setIsViewAppearing(bool appearing) { m_isViewAppearing = appearing; }

    // The base keeps no model.
    std::shared_ptr<QKModelableProtocol> model() const override;
    void setModel(const std::shared_ptr<QKModelableProtocol>& object) override;

    // Type-level making by a storyboard of the type's own choosing. The base answers are placeholders that
    // make nothing; a screen type that uses qk_newInstance<Screen>() declares its own qk_storyboard() and
    // qk_newInstanceIdentify().
    static platform::ui::Storyboard qk_storyboard();
    static QString qk_newInstanceIdentify();
    template <class Screen> static std::unique_ptr<Screen> qk_newInstance() {
        std::unique_ptr<platform::ui::ViewController> screen =
            Screen::qk_storyboard().instantiateViewController(Screen::qk_newInstanceIdentify());
        auto* typed = qobject_cast<Screen*>(screen.get());
        if (!typed)
            return nullptr;
        screen.release();
        return std::unique_ptr<Screen>(typed);
    }

    virtual void setUpInstancesOnViewDidLoad() {}
    virtual void setUpUIOnViewDidLoad() {}
    virtual void setUpUIOnViewWillAppear() {}
    virtual std::optional<platform::ui::Color> defaultBackgroundColor() { return std::nullopt; }
    virtual void setUpHeaderFooterBarsStatus() {}
    bool shouldReceivePopBackGesture() override { return true; }

    // Makes the focused text input of the view give up the focus.
    virtual void forceHideKeyboard();
    // Observes the four keyboard notifications (from any sender) until unregistered or destroyed.
    virtual void registerKeyboardNotification();
    virtual void unregisterKeyboardNotification();

    // The keyboard's end-frame size and animation duration (seconds); absent when the notification lacks
    // them.
    virtual void keyboardWillShowWithSize(std::optional<QSizeF> size, std::optional<double> duration) {}
    virtual void keyboardDidShowWithSize(std::optional<QSizeF> size, std::optional<double> duration) {}
    virtual void keyboardWillHideWithSize(std::optional<QSizeF> size, std::optional<double> duration) {}
    virtual void keyboardDidHideWithSize(std::optional<QSizeF> size, std::optional<double> duration) {}

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void keyboardWillShow(const platform::Notification& notification);
    void keyboardDidShow(const platform::Notification& notification);
    void keyboardWillHide(const platform::Notification& notification);
    void keyboardDidHide(const platform::Notification& notification);

    bool m_isViewDidLoad = false;
    bool m_isViewAppearing = false;
    // The observations end with their tokens, so a destroyed screen leaves no observer behind.
    std::vector<platform::NotificationCenter::Token> m_keyboardTokens;
};
