#include "Scenes/Tip/QRVTipPracticeViewController.h"

#include "Common/QRVThemeManager.h"
#include "CustomUI/View/QRVAdBannerSlot.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/Log.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "Scenes/Setting/QRVBackBarButton.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

using platform::ui::InterfaceStyle;
using platform::ui::WebView;

namespace {

const QString kPageResource = QStringLiteral(":/TipPractice/tip_practice.html");
// The page links its light sheet; the dark look links the dark twin in its place (a second sheet would not
// win over the first in the text browser).
const QString kLightStyleSheetLink = QStringLiteral("href=\"bootstrap.min.css\"");
const QString kDarkStyleSheetLink = QStringLiteral("href=\"bootstrap.dark.min.css\"");

} // namespace

QRVTipPracticeViewController::QRVTipPracticeViewController() = default;

QRVTipPracticeViewController::~QRVTipPracticeViewController() {
    // The web view goes with the view, after this screen; it must not call back into it on its way.
    if (webView)
        webView->setNavigationDelegate(nullptr);
}

std::unique_ptr<QWidget> QRVTipPracticeViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    webView = new WebView(view.get());
    webView->setObjectName(QStringLiteral("webView"));
    webView->setOpaque(false);
    QFont font = webView->font();
    font.setPixelSize(kPageFontPixelSize);
    webView->setFont(font);
    webView->document()->setDocumentMargin(16);
    webView->document()->setUndoRedoEnabled(false);
    webView->setNavigationDelegate(this);
    webView->viewport()->installEventFilter(this);
    m_pageViewport = webView->viewport();
    column->addWidget(webView, 1);

    const QRVAdBannerSlot bannerSlot = QRVAdBannerSlot::make(view.get());
    adBannerContainerView = bannerSlot.containerView;
    adBannerView = bannerSlot.bannerView;
    column->addWidget(adBannerContainerView);
    return view;
}

void QRVTipPracticeViewController::setUpUIOnViewDidLoad() {
    navigationItem()->setTitle(QStringLiteral("Sa hình"));
    auto* back = new QRVBackBarButton;
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVTipPracticeViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
}

void QRVTipPracticeViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    m_pageBaseURL = pageBaseURL();
    webView->loadHTMLString(builtInPage(pageStyle()), m_pageBaseURL);
    fitPicturesToWidth();
}

void QRVTipPracticeViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVTipPracticeViewController::viewDidAppear(bool animated) {
    QKViewController::viewDidAppear(animated);
    if (!adBannerView || !adBannerContainerView)
        return;
    QKAdManager::shared().loadBannerAd(QKAdAccount::generalBannerAdUnitID, adBannerView,
                                       adBannerContainerView, this, kBannerPadding);
}

void QRVTipPracticeViewController::btnBackTouchUpInside() {
    closeScene();
}

QString QRVTipPracticeViewController::builtInPage(InterfaceStyle style) {
    QFile file(kPageResource);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::log(QStringLiteral("The practical-test page is missing from the program"));
        return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString page = decoder.decode(file.readAll());
    if (style == InterfaceStyle::Dark)
        page.replace(kLightStyleSheetLink, kDarkStyleSheetLink);
    return page;
}

QUrl QRVTipPracticeViewController::pageBaseURL() {
    // A folder address ends in a slash, or relative names would resolve next to the folder instead of in it.
    return QUrl::fromLocalFile(QDir(platform::folders::bundle()).absolutePath() + QLatin1Char('/'));
}

InterfaceStyle QRVTipPracticeViewController::pageStyle() const {
    const InterfaceStyle style = QRVThemeManager::shared().userInterfaceStyle();
    if (style != InterfaceStyle::Unspecified)
        return style;
    return platform::ui::effectiveInterfaceStyle(webView);
}

WebView::Policy QRVTipPracticeViewController::decidePolicy(WebView*,
                                                           const WebView::NavigationAction& action) {
    if (action.type != WebView::NavigationType::LinkActivated)
        return WebView::Policy::Allow;
    const bool onThisPage = action.url.hasFragment() && action.url.adjusted(QUrl::RemoveFragment) ==
                                                            m_pageBaseURL.adjusted(QUrl::RemoveFragment);
    if (onThisPage)
        return WebView::Policy::Allow;
    // The videos and any other address open outside, and only when the kit allows their address.
    if (!action.url.isEmpty())
        QKGUIManager::showExternalBrowserURL(action.url);
    return WebView::Policy::Cancel;
}

void QRVTipPracticeViewController::didCommit(WebView*) {
    fitPicturesToWidth();
}

bool QRVTipPracticeViewController::eventFilter(QObject* watched, QEvent* event) {
    // After the view has handled its new size itself, so that the page is laid out at the new width.
    if (watched == m_pageViewport && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &QRVTipPracticeViewController::fitPicturesToWidth);
    return QKViewController::eventFilter(watched, event);
}

void QRVTipPracticeViewController::fitPicturesToWidth() {
    if (!webView)
        return;
    QTextDocument* document = webView->document();
    // The viewport's width is the document's line width; the document itself learns a new width only after
    // the viewport's resize event.
    const qreal textWidth = webView->viewport()->width() - 2 * document->documentMargin();
    if (textWidth <= 0)
        return;
    struct Picture {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Picture> changes;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qreal width = textWidth - block.blockFormat().leftMargin() - block.blockFormat().rightMargin();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            // A picture the view refused or could not read is an empty answer, not a picture.
            const int kind = document->resource(QTextDocument::ImageResource, QUrl(format.name())).userType();
            const bool loaded = kind == QMetaType::QPixmap || kind == QMetaType::QImage;
            const qreal wanted = loaded ? width : 0;
            if (format.hasProperty(QTextFormat::ImageWidth) && qFuzzyCompare(format.width() + 1, wanted + 1))
                continue;
            format.setWidth(wanted);
            if (!loaded)
                format.setHeight(0);
            changes.push_back({fragment.position(), fragment.length(), format});
        }
    }
    if (changes.empty())
        return;
    QTextCursor cursor(document);
    for (const Picture& picture : changes) {
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
    // Changing the pictures one by one leaves some later blocks of the page without lines in the text browser
    // (drawn as nothing, unreachable by links); one relayout of the whole page afterwards lays out every
    // block.
    document->markContentsDirty(0, document->characterCount());
}
