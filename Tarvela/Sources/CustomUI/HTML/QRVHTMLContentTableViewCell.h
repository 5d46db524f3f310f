#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"
#include "Platform/UI/WebView.h"

#include <QPointer>
#include <QSizeF>
#include <QString>

#include <optional>

class QRVHTMLContentTableViewCellDelegate;

// A table row that shows a fragment of HTML. The fragment is wrapped in a small document with the light or
// dark style sheet of the bundle and shown in a web view that never scrolls by itself; the cell measures the
// laid-out height and tells its delegate, which gives the row that height. Tapped links never navigate the
// view: they go to the delegate. Main thread only.
class QRVHTMLContentTableViewCell : public QRVTableViewCell,
                                    private platform::ui::WebView::NavigationDelegate {
    Q_OBJECT
public:
    // The height before anything is measured; measured heights at or under it are never reported.
    static constexpr qreal kInitialHeight = 10;

    QRVHTMLContentTableViewCell();
    ~QRVHTMLContentTableViewCell() override;

    // Held weakly when it is an object (a table screen): one that is gone reads as none.
    QRVHTMLContentTableViewCellDelegate* delegate() const;
    void setDelegate(QRVHTMLContentTableViewCellDelegate* delegate);

    const std::optional<QString>& htmlString() const { return m_htmlString; }
    void setHtmlString(const std::optional<QString>& htmlString) { m_htmlString = htmlString; }

    platform::ui::WebView* webView() const { return m_webView; }
    // The view stays in the layout while hidden (transparent, taking no taps), so it can be measured.
    bool isWebViewHidden() const;
    qreal currentHTMLContentCellHeight() const { return m_currentHTMLContentCellHeight; }
    qreal contentHeight() const { return m_contentHeight; }
    bool isDidStartLoadWebView() const { return m_isDidStartLoadWebView; }
    bool isDidAddObserver() const { return m_isDidAddObserver; }

    // Shows htmlString (nothing without one); the delegate calls it after setting the fragment.
    void loadHTMLContent();

    // The document the web view gets for a fragment: no white space between the pieces, and no style block
    // without a sheet. A fragment over the bounds of platform::ui::boundedHtml goes in as its text.
    static QString htmlDocument(const QString& fragment, const std::optional<QString>& styleSheet);
    // The bundle's sheet for the look in effect: the app's interface style setting, or, when it follows the
    // system, the look of the window the cell is in. Absent when the sheet is missing or is not UTF-8 text.
    std::optional<QString> currentStyleSheet() const;
    // A style sheet of the bundle by name (extension css); absent as above.
    static std::optional<QString> bundleStyleSheet(const QString& name);

private:
    platform::ui::WebView::Policy
    decidePolicy(platform::ui::WebView* webView,
                 const platform::ui::WebView::NavigationAction& action) override;
    void didCommit(platform::ui::WebView* webView) override;
    void contentSizeDidChange(QSizeF contentSize);

    QRVHTMLContentTableViewCellDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    std::optional<QString> m_htmlString;
    platform::ui::WebView* m_webView = nullptr; // a child of the content view
    qreal m_currentHTMLContentCellHeight = kInitialHeight;
    qreal m_contentHeight = kInitialHeight;
    bool m_isDidStartLoadWebView = false;
    bool m_isDidAddObserver = false;
};
