#include "Platform/UI/WebView.h"
#include "Platform/UI/DeviceProfile.h"
#include "Platform/UI/UrlOpener.h"
#include "UiTestSupport.h"
#include "support/MemoryBound.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QWheelEvent>

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::ui;

namespace {

// Answers every navigation with a fixed policy and writes down what it was asked and told.
struct Recorder : WebView::NavigationDelegate {
    WebView::Policy answer = WebView::Policy::Allow;
    QStringList heard;
    WebView::Policy decidePolicy(WebView*, const WebView::NavigationAction& action) override {
        heard.append(QString(action.type == WebView::NavigationType::LinkActivated ? "link %1" : "load %1")
                         .arg(action.url.toString()));
        return answer;
    }
    void didCommit(WebView*) override { heard.append("commit"); }
};

struct ProbeWebView : WebView {
    using WebView::loadResource;
};

class WebViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->setRootViewController(std::make_unique<ViewController>());
        web = new ProbeWebView;
        web->setParent(window->rootViewController()->view());
        web->setGeometry(0, 100, 390, 400);
        web->show();
        web->setNavigationDelegate(&recorder);
        UrlOpener::clearOpenedUrls();
    }
    static QString longPage() {
        QString html = "<p><a href='#end'>Xuống cuối</a> <a href='https://video.example/sahinh'>Video</a>"
                       " <a href='javascript:alert(1)'>Lạ</a></p>";
        for (int i = 0; i < 80; ++i)
            html += QString("<p>Đoạn %1</p>").arg(i);
        return html + "<p><a name='end'>Cuối</a></p>";
    }
    // Clicks the link whose text is given, as a person would.
    void clickLink(const QString& text) {
        const QTextCursor found = web->document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(web->document());
        at.setPosition(found.selectionStart() + 1);
        const QPoint inViewport = web->cursorRect(at).center();
        QTest::mouseClick(web->viewport(), Qt::LeftButton, {}, inViewport);
    }
    Recorder recorder;
    ProbeWebView* web = nullptr;
};

TEST_F(WebViewTest, ScriptsNeverRunAndTheCommitComesAfterTheLoad) {
    web->loadHTMLString("<html><head><script>document.write('XSS')</script></head>"
                        "<body><p>Nội dung</p><script>alert('XSS')</script></body></html>");
    EXPECT_EQ(recorder.heard, QStringList({"load "})); // committed later, on the main loop
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.heard, QStringList({"load ", "commit"}));
    EXPECT_EQ(web->toPlainText().trimmed(), "Nội dung");

    recorder.heard.clear();
    recorder.answer = WebView::Policy::Cancel;
    web->loadHTMLString("<p>Khác</p>");
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.heard, QStringList({"load "})); // refused: nothing loaded, nothing committed
    EXPECT_EQ(web->toPlainText().trimmed(), "Nội dung");
}

TEST_F(WebViewTest, LinksAskTheDelegateAndOnlyWebPagesLeaveTheApp) {
    web->loadHTMLString(longPage());
    QCoreApplication::processEvents();
    recorder.heard.clear();

    clickLink("Xuống cuối");
    EXPECT_GT(web->verticalScrollBar()->value(), 0); // an anchor of the page: it moves there
    EXPECT_FALSE(web->textCursor().hasSelection()); // and the tapped link keeps no focus frame
    clickLink("Video");
    clickLink("Lạ");
    EXPECT_EQ(recorder.heard,
              QStringList({"link #end", "link https://video.example/sahinh", "link javascript:alert(1)"}));
    EXPECT_EQ(UrlOpener::openedUrls(), QList<QUrl>({QUrl("https://video.example/sahinh")}));

    recorder.answer = WebView::Policy::Cancel;
    web->verticalScrollBar()->setValue(0);
    web->activateLink(QUrl("#end"));
    web->activateLink(QUrl("https://video.example/other"));
    EXPECT_EQ(web->verticalScrollBar()->value(), 0);
    EXPECT_EQ(UrlOpener::openedUrls().size(), 1);
}

TEST_F(WebViewTest, ContentHeightFollowsTheTextAndItsChangesAreReported) {
    web->setScrollEnabled(false);
    QSignalSpy changes(web, &WebView::contentSizeChanged);
    web->loadHTMLString("<p>Một dòng</p>");
    QCoreApplication::processEvents();
    const qreal one = web->contentSize().height();
    EXPECT_GT(one, 10);
    web->loadHTMLString(longPage());
    QCoreApplication::processEvents();
    EXPECT_GT(web->contentSize().height(), 20 * one);
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().first().toSizeF(), web->contentSize());
}

TEST_F(WebViewTest, PicturesAndStyleSheetsLoadOnlyFromTheBaseFolder) {
    QDir(home.path()).mkpath("Bundle");
    const QString bundle = home.path() + "/Bundle/";
    QFile css(bundle + "site.css");
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("p { color: red; }");
    css.close();
    QFile secret(home.path() + "/secret.css");
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("p { color: blue; }");
    secret.close();

    web->loadHTMLString("<p>Trang</p>", QUrl::fromLocalFile(bundle));
    EXPECT_EQ(web->loadResource(QTextDocument::StyleSheetResource, QUrl("site.css")).toString(),
              "p { color: red; }");
    EXPECT_TRUE(
        web->loadResource(QTextDocument::StyleSheetResource, QUrl("../secret.css")).toByteArray().isEmpty());
    EXPECT_TRUE(web->loadResource(QTextDocument::ImageResource, QUrl("https://tracker.example/pixel.png"))
                    .toByteArray()
                    .isEmpty());
    web->loadHTMLString("<p>Không có gốc</p>"); // data from the cloud: no base, nothing on disk
    EXPECT_TRUE(web->loadResource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(bundle + "site.css"))
                    .toByteArray()
                    .isEmpty());
}

// Opening a pipe for reading waits for a writer. Should the view ever open one, this guard opens the pipes for
// writing once a long time has passed, so that the run goes on and fails instead of hanging; it never paces the
// test, which releases it as soon as it is done.
class PipeGuard {
public:
    explicit PipeGuard(QStringList pipes) {
        m_thread.reset(QThread::create([this, pipes] {
            int wait = 60000;
            while (!m_done.tryAcquire(1, wait)) {
                m_fired = true;
                wait = 100;
                for (const QString& pipe : pipes)
                    if (const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                        fd >= 0)
                        ::close(fd);
            }
        }));
        m_thread->start();
    }
    ~PipeGuard() {
        m_done.release();
        m_thread->wait();
    }
    bool fired() const { return m_fired; }

private:
    QSemaphore m_done;
    std::atomic<bool> m_fired = false;
    std::unique_ptr<QThread> m_thread;
};

int pixelsOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return count;
}

// Only the bundle's own picture is drawn: a page's address of any other file (one in a folder beside the
// bundle whose name begins with its name too), a device, a pipe or a link out of the bundle is answered empty
// without being opened, from an image as well as from a style's url().
TEST_F(WebViewTest, OnlyTheBundlesOwnPicturesAreEverRead) {
    const QString outside = home.path();
    const QString bundle = outside + "/Bundle";
    ASSERT_TRUE(QDir(outside).mkpath("Bundle"));
    QImage good(40, 40, QImage::Format_RGB32), secret(40, 40, QImage::Format_RGB32);
    good.fill(QColor(255, 0, 0));
    secret.fill(QColor(0, 0, 255));
    ASSERT_TRUE(good.save(bundle + "/good.png"));
    ASSERT_TRUE(secret.save(outside + "/secret.png"));
    ASSERT_TRUE(QFile::link(outside + "/secret.png", bundle + "/link.png"));
    // A sibling whose name begins with the bundle's: its path starts with the bundle's, one folder aside.
    ASSERT_TRUE(QDir(outside).mkpath("Bundle-x"));
    ASSERT_TRUE(secret.save(outside + "/Bundle-x/secret.png"));
    ASSERT_TRUE(QFile::link(outside + "/Bundle-x/secret.png", bundle + "/sibling-link.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(outside + "/pipe.png").constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(bundle + "/pipe.png").constData(), 0600), 0);
    PipeGuard guard({outside + "/pipe.png", bundle + "/pipe.png"});

    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(outside)); // for the page without a base: names relative to the working folder
    struct Case {
        const char* what;
        QString html;
        bool inBundle;
        bool drawn;
    };
    const QString img = "<p>Ảnh <img src='%1'></p>";
    const QList<Case> cases = {
        {"the bundle's picture", img.arg("good.png"), true, true},
        {"an absolute path", img.arg(outside + "/secret.png"), true, false},
        {"a file address", img.arg(QUrl::fromLocalFile(outside + "/secret.png").toString()), true, false},
        {"a step out", img.arg("../secret.png"), true, false},
        {"a step out, encoded", img.arg("%2e%2e/secret.png"), true, false},
        {"a style's url()", "<p style=\"background-image: url('../secret.png')\">Nền chữ</p>", true, false},
        {"a link out of the bundle", img.arg("link.png"), true, false},
        {"a sibling folder", img.arg("../Bundle-x/secret.png"), true, false},
        {"a sibling folder, absolute", img.arg(outside + "/Bundle-x/secret.png"), true, false},
        {"a link into a sibling folder", img.arg("sibling-link.png"), true, false},
        {"a pipe in the bundle", img.arg("pipe.png"), true, false},
        {"a pipe outside", img.arg(outside + "/pipe.png"), true, false},
        {"an endless device", img.arg("/dev/zero"), true, false},
        {"the standard input", img.arg("/dev/stdin"), true, false},
        {"no base, the working folder", img.arg("secret.png"), false, false},
        {"no base, a pipe", img.arg("pipe.png"), false, false},
        {"no base, an endless device", img.arg("/dev/zero"), false, false},
        {"no base, a style's url()", "<p style=\"background-image: url('secret.png')\">Nền chữ</p>", false,
         false},
    };
    // Should the view read the endless device, it fails at this bound rather than reading on.
    const MemoryBound bound(512 << 20);
    for (const Case& c : cases) {
        web->loadHTMLString(c.html, c.inBundle ? QUrl::fromLocalFile(bundle + "/") : QUrl());
        const QImage shown = web->viewport()->grab().toImage();
        EXPECT_EQ(pixelsOf(shown, qRgb(255, 0, 0)) > 0, c.drawn) << c.what;
        EXPECT_EQ(pixelsOf(shown, qRgb(0, 0, 255)), 0) << c.what;
    }
    QDir::setCurrent(working);
    EXPECT_FALSE(guard.fired()) << "a pipe was opened";
}

// A long page scrolls as the app's lists do: a thin indicator over its edge while it moves, gone a moment
// after, and no desktop scroll bar taking room beside the text.
TEST_F(WebViewTest, ScrollingShowsTheThinIndicatorAndNoDesktopBar) {
    web->loadHTMLString(longPage());
    QCoreApplication::processEvents();
    QScrollBar* bar = web->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(web->viewport()->width(), web->width());
    auto* indicator = web->viewport()->findChild<QWidget*>("verticalScrollIndicator");
    ASSERT_TRUE(indicator);
    EXPECT_FALSE(indicator->isVisible());

    // A turn of the wheel, as a person scrolls.
    const QPointF at(web->viewport()->rect().center());
    QWheelEvent wheel(at, web->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(web->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(indicator->isVisible());
    // Halfway down the page the indicator stands halfway down the right edge, three points wide.
    bar->setValue(bar->maximum() / 2);
    const QRect shown = indicator->geometry();
    EXPECT_EQ(shown.width(), ScrollIndicators::kWidth);
    EXPECT_EQ(shown.right(), web->viewport()->width() - 3);
    EXPECT_NEAR(shown.center().y(), web->viewport()->height() / 2, 3);
    EXPECT_LT(shown.height(), web->viewport()->height() / 4);

    clock.advance(ScrollIndicators::kShownSeconds - 0.01);
    EXPECT_TRUE(indicator->isVisible());
    clock.advance(0.01);
    EXPECT_FALSE(indicator->isVisible());
}

// The right button's menu of a page (the practical-test guide, the tips, an offer) is the text inputs': in
// the app's words, its link entry usable over a link only, and the whole menu inside the small phone's window
// wherever the person clicks, at its right edge and its foot too.
TEST_F(WebViewTest, TheMenuSpeaksVietnameseAndStaysInTheWindow) {
    window = std::make_unique<Window>(*DeviceProfile::named("iphone-se"));
    window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->setRootViewController(std::make_unique<ViewController>());
    auto* page = new WebView(window->rootViewController()->view());
    page->setGeometry(QRect(QPoint(0, 0), window->size()));
    page->show();
    page->loadHTMLString(longPage());
    QCoreApplication::processEvents();
    const QTextCursor link = page->document()->find("Video");
    ASSERT_FALSE(link.isNull());
    QTextCursor onLink(page->document());
    onLink.setPosition(link.selectionStart() + 2);
    const QPoint linkAt = page->viewport()->mapTo(page, page->cursorRect(onLink).center());
    const QRect inWindow(window->mapToGlobal(QPoint(0, 0)), window->size());
    struct Click {
        const char* where;
        QPoint at;
        bool onLink;
    };
    const Click clicks[] = {
        {"on a link", linkAt, true},
        {"at the right edge", QPoint(page->width() - 2, page->height() / 2), false},
        {"at the foot's corner", QPoint(page->width() - 2, page->height() - 2), false},
    };
    for (const Click& click : clicks) {
        QMenu* menu = openContextMenu(page, click.at);
        ASSERT_TRUE(menu) << click.where;
        QStringList shown;
        bool linkUsable = false;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            shown << action->text();
            if (action->text() == "Sao chép liên kết")
                linkUsable = action->isEnabled();
        }
        EXPECT_EQ(shown, QStringList({"Sao chép", "Sao chép liên kết", "Chọn tất cả"})) << click.where;
        EXPECT_EQ(linkUsable, click.onLink) << click.where;
        EXPECT_TRUE(inWindow.contains(menu->geometry()))
            << click.where << ": " << menu->geometry().x() << "," << menu->geometry().y() << " "
            << menu->width() << "x" << menu->height();
        menu->close();
    }
}

} // namespace
