#include "CustomUI/HTML/QRVHTMLContentTableViewCell.h"

#include "Common/QRVThemeManager.h"
#include "CustomUI/HTML/QRVHTMLContentTableViewCellDelegate.h"
#include "Platform/Foundation/Log.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/HtmlBounds.h"
#include "QKKit/Extensions/QKColorExtensions.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QStringDecoder>

using platform::ui::InterfaceStyle;
using platform::ui::WebView;

namespace {

const QString kLightStyleSheet = QStringLiteral("QRVContentHTMLCSS");
const QString kDarkStyleSheet = QStringLiteral("QRVContentHTMLCSS_Dark");

// Hidden without leaving the layout: a text browser that is not shown lays nothing out, so the height could
// never be measured while the view waits to be shown.
void setWebViewHidden(WebView* webView, bool hidden) {
    if (hidden == (webView->graphicsEffect() != nullptr))
        return;
    if (hidden) {
        auto* effect = new QGraphicsOpacityEffect(webView);
        effect->setOpacity(0);
        webView->setGraphicsEffect(effect); // the view owns it
    } else {
        webView->setGraphicsEffect(nullptr);
    }
    webView->setAttribute(Qt::WA_TransparentForMouseEvents, hidden);
}

} // namespace

QRVHTMLContentTableViewCell::QRVHTMLContentTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    m_webView = new WebView(contentView());
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setNavigationDelegate(this);
    m_webView->setOpaque(false);
    platform::ui::setBackgroundColor(m_webView, QColor(Qt::white));
    m_webView->setScrollEnabled(false);
    // The row's height is the delegate's; the view only fills it.
    m_webView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_webView->setMinimumHeight(0);
    setWebViewHidden(m_webView, true);

    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(0);
    layout->addWidget(m_webView);
    m_webView->lower();
}

QRVHTMLContentTableViewCell::~QRVHTMLContentTableViewCell() {
    // The web view goes with the cell; it must not ask a half-destroyed cell anything on its way.
    m_webView->setNavigationDelegate(nullptr);
    if (m_isDidAddObserver)
        disconnect(m_webView, &WebView::contentSizeChanged, this, nullptr);
}

QRVHTMLContentTableViewCellDelegate* QRVHTMLContentTableViewCell::delegate() const {
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void QRVHTMLContentTableViewCell::setDelegate(QRVHTMLContentTableViewCellDelegate* delegate) {
    m_delegate = delegate;
    // Delegates are table screens, hence objects: the guarded pointer tells when one is gone.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

bool QRVHTMLContentTableViewCell::isWebViewHidden() const {
    return m_webView->graphicsEffect() != nullptr;
}

void QRVHTMLContentTableViewCell::loadHTMLContent() {
    if (!m_htmlString)
        return;
    if (!m_isDidAddObserver) {
        // Sizes change in the middle of the table's own layout and showing of rows; the delegate reloads the
        // table when told, so it is told once that pass is over.
        connect(m_webView, &WebView::contentSizeChanged, this,
                &QRVHTMLContentTableViewCell::contentSizeDidChange, Qt::QueuedConnection);
        m_isDidAddObserver = true;
    }
    setWebViewHidden(m_webView, true);
    m_isDidStartLoadWebView = true;
    m_webView->loadHTMLString(htmlDocument(*m_htmlString, currentStyleSheet()), QUrl());
}

QString QRVHTMLContentTableViewCell::htmlDocument(const QString& fragment,
                                                  const std::optional<QString>& styleSheet) {
    const QString style =
        styleSheet ? QStringLiteral("<style type=\"text/css\">") + *styleSheet + QStringLiteral("</style>")
                   : QString();
    // The fragment is data: one the browser could not lay out quickly shows as its text.
    const QString body = QStringLiteral("<body><SPAN class='contentBlock'>") +
                         platform::ui::boundedHtml(fragment) + QStringLiteral("</SPAN></body>");
    return QStringLiteral("<html><head>") + style + QStringLiteral("</head>") + body +
           QStringLiteral("</html>");
}

std::optional<QString> QRVHTMLContentTableViewCell::currentStyleSheet() const {
    InterfaceStyle style = QRVThemeManager::shared().userInterfaceStyle();
    if (style == InterfaceStyle::Unspecified)
        style = platform::ui::effectiveInterfaceStyle(this);
    return bundleStyleSheet(style == InterfaceStyle::Dark ? kDarkStyleSheet : kLightStyleSheet);
}

std::optional<QString> QRVHTMLContentTableViewCell::bundleStyleSheet(const QString& name) {
    QFile file(QStringLiteral(":/Styles/") + name + QStringLiteral(".css"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) {
        // Half a sheet could style the content unreadably; none leaves the text in the view's own colours.
        platform::log(QStringLiteral("The style sheet %1 is not UTF-8 text; the content is shown without it")
                          .arg(name));
        return std::nullopt;
    }
    return text;
}

WebView::Policy QRVHTMLContentTableViewCell::decidePolicy(WebView*, const WebView::NavigationAction& action) {
    if (action.type != WebView::NavigationType::LinkActivated || action.url.isEmpty())
        return WebView::Policy::Allow;
    if (QRVHTMLContentTableViewCellDelegate* d = delegate())
        d->htmlContentCell(this, action.url, QRVSceneSource::offerArticleInContent);
    // The view never leaves the document; the delegate decides what opening the link means.
    return WebView::Policy::Cancel;
}

void QRVHTMLContentTableViewCell::didCommit(WebView* webView) {
    webView->setOpaque(false);
    platform::ui::setBackgroundColor(webView, QKColorExtensions::qk_background());
    if (QRVHTMLContentTableViewCellDelegate* d = delegate()) {
        m_currentHTMLContentCellHeight = webView->contentSize().height();
        d->htmlContentCellDidFinishLoading(this);
    }
}

void QRVHTMLContentTableViewCell::contentSizeDidChange(QSizeF contentSize) {
    if (!m_isDidStartLoadWebView)
        return;
    const qreal height = contentSize.height();
    const bool changed = height > kInitialHeight && height != m_contentHeight;
    if (changed)
        m_contentHeight = height;
    setWebViewHidden(m_webView, false);
    if (changed) {
        if (QRVHTMLContentTableViewCellDelegate* d = delegate()) {
            m_currentHTMLContentCellHeight = height;
            d->htmlContentCellDidChangeHeight(this);
        }
    }
}
