#pragma once

#include "Platform/UI/ViewController.h"

#include <vector>

namespace platform::ui {

class TabBar;

// Tabs of screens with a tab bar at the bottom. The bar hides while the selected tab is a navigation
// controller holding a screen that hides the bottom bar when pushed.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QObject* parent = nullptr);

    void setViewControllers(std::vector<std::unique_ptr<ViewController>> screens);
    QList<ViewController*> viewControllers() const;
    int selectedIndex() const { return m_selected; }
    // An index outside the tabs selects nothing new.
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;

    TabBar* tabBar();
    bool isTabBarHidden() const { return m_barHidden; }

signals:
    void selectedIndexChanged(int index);

protected:
    std::unique_ptr<QWidget> loadView() override;
    QList<ViewController*> childrenForAppearance() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSelected();
    void updateBarVisibility();
    void layoutViews();
    void rebuildItems();

    QList<QPointer<ViewController>> m_tabs;
    int m_selected = -1;
    TabBar* m_bar = nullptr;
    QWidget* m_content = nullptr;
    bool m_barHidden = false;
};

} // namespace platform::ui
