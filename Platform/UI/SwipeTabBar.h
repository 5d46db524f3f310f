#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/PageViewController.h"

#include <QFont>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::ui {

// Titled tabs above pages that swipe sideways. Tapping a title or swiping the pages selects a tab; a line
// under the selected title marks it. The delegate makes each page the first time it is needed; the tab bar
// keeps it from then on. The owner shows the tab bar as a child screen inside a container view
// (embedChildViewController).
class SwipeTabBar : public ViewController,
                    private PageViewController::DataSource,
                    private PageViewController::Delegate {
    Q_OBJECT
public:
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual std::unique_ptr<ViewController> swipeTabBarPage(SwipeTabBar* tabBar, int index) = 0;
        virtual void swipeTabBarDidSelect(SwipeTabBar* tabBar, int index) {}
    };

    struct Style {
        Color stripBackground = Color::system(SystemColor::SystemBackground);
        int barHeight = 44;
        // Each tab is its title's width plus this, unless every tab has the fixed width.
        qreal extraTabWidth = 0;
        std::optional<qreal> fixedTabWidth;
        Color titleColor = Color::system(SystemColor::SecondaryLabel);
        Color selectedTitleColor = Color::system(SystemColor::Label);
        QFont titleFont;
        QFont selectedTitleFont;
        qreal indicatorHeight = 2;
        Color indicatorColor = Color::system(SystemColor::SystemBlue);
    };

    SwipeTabBar(const QStringList& titles, Delegate* delegate, QObject* parent = nullptr);
    ~SwipeTabBar() override;

    QStringList titles() const { return m_titles; }
    const Style& style() const { return m_style; }
    void setStyle(const Style& style);
    PageViewController* pageViewController() const { return m_pager; }

    int selectedIndex() const { return m_selected; }
    // Shows the tab's page, sliding towards it; an index outside the tabs does nothing.
    void setSelectedIndex(int index, bool animated);
    // Where a tab's title sits in the tab bar's view.
    QRect tabRect(int index) const;

protected:
    std::unique_ptr<QWidget> loadView() override;

private:
    class Strip;

    std::unique_ptr<ViewController> viewControllerBefore(PageViewController* pager,
                                                         ViewController* page) override;
    std::unique_ptr<ViewController> viewControllerAfter(PageViewController* pager,
                                                        ViewController* page) override;
    void didFinishAnimating(PageViewController* pager, bool finished, const QList<ViewController*>& previous,
                            bool completed) override;
    std::unique_ptr<ViewController> takePage(int index);
    void keep(std::unique_ptr<ViewController> page);
    void selected(int index);

    QStringList m_titles;
    Delegate* m_delegate;
    Style m_style;
    PageViewController* m_pager = nullptr;
    Strip* m_strip = nullptr;
    std::vector<std::unique_ptr<ViewController>> m_pages; // a slot is empty while its page is in the pager
    QHash<const ViewController*, int> m_indexOf;
    int m_selected = -1;
};

} // namespace platform::ui
