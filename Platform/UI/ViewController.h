#pragma once

#include "Platform/UI/InterfaceStyle.h"
#include "Platform/UI/TabBarItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class Window;

// How a presented screen covers its presenter. The raw values are the phone platform's.
enum class ModalPresentationStyle { FullScreen = 0, PageSheet = 1, OverFullScreen = 5 };
enum class StatusBarStyle { Default, LightContent, DarkContent };

// A screen: one view, made on first use, and the life cycle the containers drive. The view loads once
// (loadView, then viewDidLoad); every appearance calls viewWillAppear then viewDidAppear, every disappearance
// viewWillDisappear then viewDidDisappear; the destructor is the teardown. Containers hold their screens as
// children; a presented screen belongs to its presenter. Main thread only.
class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The view, loaded on first use.
    QWidget* view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void loadViewIfNeeded() { view(); }

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    NavigationItem* navigationItem();
    const TabBarItem& tabBarItem() const { return m_tabBarItem; }
    void setTabBarItem(const TabBarItem& item);

    // While this screen is anywhere on a navigation stack of a tab, the tab bar is hidden.
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // Containment. A child belongs to its parent; the parent places the child's view.
    ViewController* parentViewController() const { return m_parent; }
    const QList<ViewController*>& childViewControllers() const { return m_children; }
    ViewController* addChildViewController(std::unique_ptr<ViewController> child);
    // Adds the child and shows its view filling the container; it appears with the parent.
    ViewController* embedChildViewController(std::unique_ptr<ViewController> child, QWidget* container);
    // Takes the screen out of its parent (its view leaves the parent's view) and hands it to the caller.
    std::unique_ptr<ViewController> removeFromParentViewController();
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // Modal presentation inside the window. Presenting from a screen that already presents, or that is in no
    // window, shows nothing (logged).
    void present(std::unique_ptr<ViewController> screen, bool animated,
                 std::function<void()> completion = {});
    // Dismisses what this screen presents; a presented screen with nothing on top asks its presenter to
    // dismiss it. The completion runs once the screen is gone; nothing to dismiss runs nothing.
    void dismiss(bool animated, std::function<void()> completion = {});
    // What this screen or one of its parents presents.
    ViewController* presentedViewController() const;
    // The screen that presents this one (or one of its parents).
    ViewController* presentingViewController() const;
    ModalPresentationStyle modalPresentationStyle() const { return m_modalStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalStyle = style; }
    // A page sheet that is modal in presentation cannot be dragged away.
    bool isModalInPresentation() const { return m_modalInPresentation; }
    void setModalInPresentation(bool modal) { m_modalInPresentation = modal; }

    // The window this screen's hierarchy is shown in, if any.
    Window* window() const;
    bool isAppeared() const { return m_appearance == Appearance::Appeared; }

    // Makes the focused text input inside the view give up the focus.
    void endEditing();

    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    InterfaceStyle overrideInterfaceStyle() const { return m_styleOverride; }
    void setOverrideInterfaceStyle(InterfaceStyle style);

    // Containers wrap every showing and hiding of a child's view in these; repeated calls in the same
    // direction are ignored, and a transition that is reversed half way (an abandoned back swipe) calls the
    // hooks of the reverse direction.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

signals:
    void titleChanged();
    void tabBarItemChanged();

protected:
    // Makes the view; the default is an empty widget with the system background.
    virtual std::unique_ptr<QWidget> loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    // The children that appear and disappear with this screen; the default is every child whose view is shown
    // inside this screen's view.
    virtual QList<ViewController*> childrenForAppearance() const;
    // Called when a child leaves, before its view is taken out.
    virtual void childWillBeRemoved(ViewController* child) {}
    // Ends containment without touching the child's view or appearance: for containers that animate the
    // child's view away themselves.
    std::unique_ptr<ViewController> takeChildViewController(ViewController* child);

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController* presentationRoot() const;
    void dismissPresented(bool animated, std::function<void()> completion);

    QPointer<QWidget> m_view;
    bool m_loadingView = false;
    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    TabBarItem m_tabBarItem;
    bool m_hidesBottomBarWhenPushed = false;

    QPointer<ViewController> m_parent;
    QList<ViewController*> m_children;

    QPointer<ViewController> m_presented;  // what this screen presents
    QPointer<ViewController> m_presenting; // who presents this screen
    QPointer<QWidget> m_presentationFrame; // the frame that holds this presented screen's view
    ModalPresentationStyle m_modalStyle = ModalPresentationStyle::FullScreen;
    bool m_modalInPresentation = false;

    QPointer<Window> m_window; // set on the window's root
    Appearance m_appearance = Appearance::Disappeared;
    QList<QPointer<ViewController>> m_transitionChildren;
    bool m_transitionAnimated = false;
    InterfaceStyle m_styleOverride = InterfaceStyle::Unspecified;

    friend class Window;
};

} // namespace platform::ui
