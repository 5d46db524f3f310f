#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Platform/UI/InterfaceStyle.h"
#include "Platform/UI/WebView.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>
#include <QUrl>

namespace platform::ads {
class BannerView;
}

// The practical-test guide for licence classes B1 and B2: the built-in page about the eleven exercises of the
// driving-ground test. Its style sheets and pictures are files of the bundle folder, the page's base address.
// Links to the page's own sections move there; any other link opens outside the app when the kit allows its
// address, never inside the page.
class QRVTipPracticeViewController : public QKViewController,
                                     public QRVFlowNavigationHandleable,
                                     private platform::ui::WebView::NavigationDelegate {
    Q_OBJECT
public:
    static constexpr qreal kBannerPadding = 8;
    // The page's body text size; its headings are sized from it.
    static constexpr int kPageFontPixelSize = 17;

    QRVTipPracticeViewController();
    ~QRVTipPracticeViewController() override;

    // Guarded: the view (and the web view in it) can go with the window before this screen does.
    QPointer<platform::ui::WebView> webView;
    QWidget* adBannerContainerView = nullptr;
    platform::ads::BannerView* adBannerView = nullptr;

    // The page as it is loaded in the given look (the dark look adds its colour sheet); empty when the page
    // is missing from the program.
    static QString builtInPage(platform::ui::InterfaceStyle style);
    // The bundle folder, where the page's relative file names point.
    static QUrl pageBaseURL();

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    // Closes the screen by the way it was shown.
    void btnBackTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::ui::WebView::Policy
    decidePolicy(platform::ui::WebView* webView,
                 const platform::ui::WebView::NavigationAction& action) override;
    void didCommit(platform::ui::WebView* webView) override;
    platform::ui::InterfaceStyle pageStyle() const;
    // Pictures span the text width (the text browser knows no width in percent); missing ones take no room.
    void fitPicturesToWidth();

    // The address the shown page was loaded with.
    QUrl m_pageBaseURL;
    // The web view's viewport, which the event filter watches: compared there, never called, since its last
    // events arrive while the web view around it is being destroyed.
    const QObject* m_pageViewport = nullptr;
};
