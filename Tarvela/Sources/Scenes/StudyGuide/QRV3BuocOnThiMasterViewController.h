#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Platform/UI/PageViewController.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace platform::ui {
class PageControl;
}

// The three-step study guide: one page per step, swiped sideways, with a page indicator under them. It is
// presented as a sheet and closes by the way it was shown.
class QRV3BuocOnThiMasterViewController : public QKViewController,
                                          public QRVFlowNavigationHandleable,
                                          private platform::ui::PageViewController::DataSource,
                                          private platform::ui::PageViewController::Delegate {
    Q_OBJECT
public:
    // The pages, with their raw values.
    enum class Step { step1 = 0, step2 = 1, step3 = 2 };
    // None for a raw value outside 0...2.
    static std::optional<Step> step(int rawValue);
    static QString imageName(Step step);
    static QString title(Step step);
    static QString advice(Step step);

    QRV3BuocOnThiMasterViewController();
    ~QRV3BuocOnThiMasterViewController() override;

    platform::ui::PageViewController* pageViewController() const { return m_pageViewController; }
    platform::ui::PageControl* pageControlIndicator = nullptr;
    // The page on show; it changes only when a swipe has ended.
    Step curStep = Step::step1;

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    // Closes the guide by the way it was shown.
    void btnBackTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    std::unique_ptr<platform::ui::ViewController>
    viewControllerBefore(platform::ui::PageViewController* pager,
                         platform::ui::ViewController* page) override;
    std::unique_ptr<platform::ui::ViewController>
    viewControllerAfter(platform::ui::PageViewController* pager, platform::ui::ViewController* page) override;
    void didFinishAnimating(platform::ui::PageViewController* pager, bool finished,
                            const QList<platform::ui::ViewController*>& previous, bool completed) override;
    std::unique_ptr<platform::ui::ViewController> newPage(Step step) const;

    QPointer<platform::ui::PageViewController> m_pageViewController;
};
