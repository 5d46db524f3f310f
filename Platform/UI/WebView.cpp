#include "Platform/UI/WebView.h"

#include "Platform/UI/UrlOpener.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace platform::ui {

WebView::WebView(QWidget* parent) : QTextBrowser(parent) {
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(8);
    connect(this, &QTextBrowser::anchorClicked, this, &WebView::activateLink);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) {
                if (size == m_reportedSize)
                    return;
                m_reportedSize = size;
                emit contentSizeChanged(size);
            });
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl) {
    if (!allows({NavigationType::Other, baseUrl}))
        return;
    m_baseUrl = baseUrl;
    document()->setBaseUrl(baseUrl);
    setHtml(html);
    const int generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation && m_delegate)
            m_delegate->didCommit(this);
    });
}

QSizeF WebView::contentSize() const {
    return document()->documentLayout()->documentSize();
}

void WebView::setScrollEnabled(bool enabled) {
    m_scrollEnabled = enabled;
}

void WebView::setOpaque(bool opaque) {
    m_opaque = opaque;
    viewport()->setAutoFillBackground(opaque);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, opaque ? palette().color(QPalette::Base) : QColor(Qt::transparent));
    viewport()->setPalette(p);
}

void WebView::scrollContentsBy(int dx, int dy) {
    QTextBrowser::scrollContentsBy(dx, dy);
    m_indicators.flash();
}

void WebView::activateLink(const QUrl& url) {
    const QUrl target = m_baseUrl.isEmpty() || url.isEmpty() ? url : m_baseUrl.resolved(url);
    if (!allows({NavigationType::LinkActivated, target}) || url.isEmpty())
        return;
    const bool samePage = !url.fragment().isEmpty() && url.adjusted(QUrl::RemoveFragment).isEmpty();
    if (samePage) {
        scrollToAnchor(url.fragment());
        return;
    }
    UrlOpener::open(target, UrlOpener::Origin::Data);
}

bool WebView::allows(const NavigationAction& action) {
    return !m_delegate || m_delegate->decidePolicy(this, action) == Policy::Allow;
}

QVariant WebView::loadResource(int type, const QUrl& name) {
    // Only files inside the base folder (the bundle) load; never the network, never elsewhere on disk.
    if (!m_baseUrl.isLocalFile())
        return {};
    const QUrl resolved = m_baseUrl.resolved(name);
    if (!resolved.isLocalFile())
        return {};
    const QString folder = QFileInfo(m_baseUrl.toLocalFile()).isDir()
                               ? QDir(m_baseUrl.toLocalFile()).canonicalPath()
                               : QFileInfo(m_baseUrl.toLocalFile()).canonicalPath();
    const QString path = QFileInfo(resolved.toLocalFile()).canonicalFilePath();
    if (folder.isEmpty() || path.isEmpty() || !path.startsWith(folder + QLatin1Char('/')))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (type == QTextDocument::StyleSheetResource || type == QTextDocument::HtmlResource)
        return QString::fromUtf8(bytes);
    return bytes;
}

void WebView::wheelEvent(QWheelEvent* event) {
    if (m_scrollEnabled)
        QTextBrowser::wheelEvent(event);
    else
        event->ignore(); // the list around the view scrolls instead
}

} // namespace platform::ui
