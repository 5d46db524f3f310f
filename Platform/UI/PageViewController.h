#pragma once

#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewController.h"

#include <functional>

namespace platform::ui {

class PanGestureRecognizer;

// Pages side by side, one on screen. The data source makes the page before or after the shown one when the
// user drags sideways or presses the left or right arrow key; the delegate hears when such a transition is
// over, finished or given up. Pages set in code (setViewControllers) tell no delegate.
class PageViewController : public ViewController {
    Q_OBJECT
public:
    enum class NavigationDirection { Forward, Reverse };

    class DataSource {
    public:
        virtual ~DataSource() = default;
        // Null: no page that way.
        virtual std::unique_ptr<ViewController> viewControllerBefore(PageViewController* pager,
                                                                     ViewController* page) = 0;
        virtual std::unique_ptr<ViewController> viewControllerAfter(PageViewController* pager,
                                                                    ViewController* page) = 0;
    };
    class Delegate {
    public:
        virtual ~Delegate() = default;
        // previous: the page shown before the transition began (still alive during the call).
        virtual void didFinishAnimating(PageViewController* pager, bool finished,
                                        const QList<ViewController*>& previous, bool completed) = 0;
    };

    explicit PageViewController(QObject* parent = nullptr);

    DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(DataSource* dataSource) { m_dataSource = dataSource; }
    Delegate* delegate() const { return m_delegate; }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }

    void setViewControllers(std::unique_ptr<ViewController> page, NavigationDirection direction,
                            bool animated, std::function<void(bool finished)> completion = {});
    // The page on show (one page, or none). While a page set here slides in, it is already that page, so
    // that a quick second tap on a next button goes on from it.
    QList<ViewController*> viewControllers() const;
    // Turns to the next or previous page as the arrow keys do; false when the data source has none.
    bool turnPage(NavigationDirection direction, bool animated);
    PanGestureRecognizer* panGestureRecognizer();

    // Where a page goes when it leaves the pager (turned away from, or a turn given up); without a keeper it
    // is destroyed.
    std::function<void(std::unique_ptr<ViewController> page)> pageKeeper;

protected:
    std::unique_ptr<QWidget> loadView() override;
    QList<ViewController*> childrenForAppearance() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<ViewController> neighbour(NavigationDirection direction);
    void beginTurn(std::unique_ptr<ViewController> incoming, NavigationDirection direction);
    void placeTurn(qreal progress);
    void endTurn(bool completed, bool userDriven, std::function<void(bool)> completion);
    void onPan();
    bool isFrontmost() const;
    void release(ViewController* page);

    DataSource* m_dataSource = nullptr;
    Delegate* m_delegate = nullptr;
    QPointer<ViewController> m_page;
    QPointer<ViewController> m_incoming;
    // The incoming page was set by the program, not dragged in by the person.
    bool m_incomingIsSet = false;
    NavigationDirection m_direction = NavigationDirection::Forward;
    QWidget* m_container = nullptr;
    PanGestureRecognizer* m_pan = nullptr;
    QPointer<AnimationRun> m_animation;
    bool m_rubberBand = false; // a drag with no page that way
};

} // namespace platform::ui
