#pragma once

#include "Platform/UI/ScrollIndicators.h"

#include <QTextBrowser>
#include <QUrl>

namespace platform::ui {

// Shows HTML in the app: a text browser, so no script ever runs and nothing is fetched from the network.
// Pictures and style sheets load only from the folder of the base address (the app's bundle): a regular file
// whose path, normalised and with its links followed, stays in that folder. Anything else (another folder, a
// device, a pipe, a link out, the network) is answered empty without being opened, and a picture that did not
// load is drawn as nothing, never looked for on disk by its name. Every navigation asks the navigation
// delegate first, the load of a document as well as a tapped link. An allowed link to an anchor of the page
// moves there; an allowed link to a web page opens outside the app (a text browser cannot show it); other
// addresses go nowhere. The view tells its delegate when a document is committed, and reports its content
// size whenever the layout changes it. It scrolls with the thin indicators of the app's lists, not a desktop
// scroll bar.
class WebView : public QTextBrowser {
    Q_OBJECT
public:
    enum class NavigationType { LinkActivated, Other };
    enum class Policy { Allow, Cancel };
    struct NavigationAction {
        NavigationType type = NavigationType::Other;
        QUrl url; // may be empty
    };
    class NavigationDelegate {
    public:
        virtual ~NavigationDelegate() = default;
        virtual Policy decidePolicy(WebView* webView, const NavigationAction& action) {
            return Policy::Allow;
        }
        virtual void didCommit(WebView* webView) {}
    };

    explicit WebView(QWidget* parent = nullptr);

    NavigationDelegate* navigationDelegate() const { return m_delegate; }
    void setNavigationDelegate(NavigationDelegate* delegate) { m_delegate = delegate; }

    // Loads the document; the commit is told on the main loop, after this returns.
    void loadHTMLString(const QString& html, const QUrl& baseUrl = {});
    // The size of the laid-out document at the view's width.
    QSizeF contentSize() const;
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    // A view that is not opaque draws no background of its own; its parent's shows through.
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque);

    // A tap on a link, as the person's click delivers it.
    void activateLink(const QUrl& url);

signals:
    void contentSizeChanged(QSizeF size);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool allows(const NavigationAction& action);
    // The file of the base folder that an address names, or empty; decided before anything is opened.
    QString bundleFile(const QUrl& name) const;

    NavigationDelegate* m_delegate = nullptr;
    QUrl m_baseUrl;
    QString m_folder;          // the base folder as given, normalised
    QString m_canonicalFolder; // the same with its links followed
    bool m_scrollEnabled = true;
    bool m_opaque = true;
    int m_generation = 0; // a newer load makes a pending commit stale
    QSizeF m_reportedSize;
    ScrollIndicators m_indicators{this};
};

} // namespace platform::ui
