#include "Platform/UI/WebView.h"

#include "Platform/UI/EmojiText.h"
#include "Platform/UI/PlainPaste.h"
#include "Platform/UI/UrlOpener.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextObjectInterface>
#include <QTimer>
#include <QWheelEvent>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ui {

namespace {

QPixmap pictureOf(QTextDocument* document, const QTextImageFormat& format) {
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (resource.userType() == QMetaType::QImage)
        return QPixmap::fromImage(resource.value<QImage>());
    return resource.userType() == QMetaType::QPixmap ? resource.value<QPixmap>() : QPixmap();
}

// Draws the picture the document's resources hold for an image, and nothing when there is none: the text
// document's own drawer reads a picture that did not load (an empty answer) from its name on disk by itself.
class PictureDrawer : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
        const QTextImageFormat image = format.toImageFormat();
        const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
        if (hasWidth && hasHeight)
            return {image.width(), image.height()};
        const QPixmap picture = pictureOf(document, image);
        if (picture.isNull())
            return {hasWidth ? image.width() : 0, hasHeight ? image.height() : 0};
        const QSizeF size = picture.deviceIndependentSize();
        if (hasWidth)
            return {image.width(), size.height() * image.width() / size.width()};
        if (hasHeight)
            return {size.width() * image.height() / size.height(), image.height()};
        return size;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                    const QTextFormat& format) override {
        const QPixmap picture = pictureOf(document, format.toImageFormat());
        if (!picture.isNull())
            painter->drawPixmap(rect, picture, picture.rect());
    }
};

} // namespace

WebView::WebView(QWidget* parent) : QTextBrowser(parent) {
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, new PictureDrawer(document()));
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
    // The right button's menu is the text inputs' (in the app's words, inside the window); its paste and
    // the middle button's do nothing in a view that cannot be written.
    PlainPaste::install(this);
    EmojiText::follow(document());
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl) {
    if (!allows({NavigationType::Other, baseUrl}))
        return;
    m_baseUrl = baseUrl;
    m_folder.clear();
    m_canonicalFolder.clear();
    if (baseUrl.isLocalFile() && baseUrl.host().isEmpty()) {
        m_folder = QDir::cleanPath(baseUrl.resolved(QUrl(QStringLiteral("."))).toLocalFile());
        m_canonicalFolder = QFileInfo(m_folder).canonicalFilePath();
    }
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
    // A tapped link is left unmarked: the text browser keeps it selected as the keyboard's focus, drawn as a
    // dotted frame. Before any move to an anchor, or the cleared cursor would scroll back to the link.
    if (textCursor().hasSelection()) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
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

QString WebView::bundleFile(const QUrl& name) const {
    if (m_folder.isEmpty() || m_canonicalFolder.isEmpty())
        return {};
    const QUrl resolved = m_baseUrl.resolved(name);
    if (!resolved.isLocalFile() || !resolved.host().isEmpty())
        return {};
    // The address alone decides first, so that nothing outside the folder is ever looked at; then a link
    // inside the folder may still point out of it. Neither step opens anything.
    const QString path = QDir::cleanPath(resolved.toLocalFile());
    if (!path.startsWith(m_folder + QLatin1Char('/')))
        return {};
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    if (!real.startsWith(m_canonicalFolder + QLatin1Char('/')) || !QFileInfo(real).isFile())
        return {};
    return real;
}

QVariant WebView::loadResource(int type, const QUrl& name) {
    // Only files inside the base folder (the bundle) load; never the network, never elsewhere on disk. A
    // refusal is an empty answer, not none: given none, the text document reads the path itself.
    const QVariant refused = QByteArray();
    const QString path = bundleFile(name);
    if (path.isEmpty())
        return refused;
    // Without waiting and without following a link, in case the file changed since it was looked at.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return refused;
    struct stat status {};
    QFile file;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refused;
    }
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

#include "WebView.moc"
