// The HTML content cell: the document it builds, the style sheet of the look in effect, the heights it
// reports to its table screen, and tapped links, which never navigate the view and go to the screen instead.
#include "Common/QRVThemeManager.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"
#include "CustomUI/HTML/QRVHTMLContentTableViewCell.h"
#include "CustomUI/HTML/QRVHTMLContentTableViewCellDelegate.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/UrlOpener.h"
#include "Platform/UI/Window.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "support/MemoryBound.h"

#include <QDir>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using platform::ui::IndexPath;
using platform::ui::InterfaceStyle;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::UrlOpener;

namespace {

struct Link {
    QUrl url;
    QString sceneSource;
};

class RecordingDelegate : public QObject, public QRVHTMLContentTableViewCellDelegate {
public:
    void htmlContentCellDidFinishLoading(QRVHTMLContentTableViewCell*) override { ++finished; }
    void htmlContentCellDidChangeHeight(QRVHTMLContentTableViewCell* cell) override {
        heights.append(cell->currentHTMLContentCellHeight());
    }
    void htmlContentCell(QRVHTMLContentTableViewCell*, const QUrl& url, QRVSceneSource source) override {
        links.append({url, source.rawValue()});
    }
    int finished = 0;
    QList<qreal> heights;
    QList<Link> links;
};

// An article screen in miniature that keeps the cell's contract: one kept cell for the HTML row, the row as
// high as the cell says, the fragment loaded once when the row first shows, links opened outside.
class ArticleScreen : public QRVBaseTableViewController, public QRVHTMLContentTableViewCellDelegate {
public:
    explicit ArticleScreen(QString fragment) : m_fragment(std::move(fragment)) {}

    QRVHTMLContentTableViewCell* htmlCell() {
        if (!m_cell) {
            m_pending = QKTableViewCell::newCell<QRVHTMLContentTableViewCell>(tableView());
            m_cell = m_pending.get();
        }
        return m_cell;
    }
    int finished = 0;

protected:
    void setUpUIOnViewDidLoad() override { qk_reloadData(true); }
    int qk_numberOfSections() override { return 1; }
    int qk_numberOfRowsInSection(int) override { return 2; }
    qreal qk_heightForRowAt(TableView*, const IndexPath& indexPath) override {
        return indexPath.row == 0 ? 44 : htmlCell()->currentHTMLContentCellHeight();
    }
    std::unique_ptr<TableViewCell> qk_cellForRowAt(TableView* table, const IndexPath& indexPath) override {
        if (indexPath.row == 0)
            return std::make_unique<TableViewCell>();
        htmlCell();
        if (m_pending)
            return std::move(m_pending);
        // The kept cell waits in the table's queue between reloads.
        std::unique_ptr<TableViewCell> reused =
            table->dequeueReusableCell(QKTableViewCell::cellID<QRVHTMLContentTableViewCell>());
        EXPECT_EQ(reused.get(), m_cell.data());
        return reused;
    }
    void qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell, const IndexPath& indexPath) override {
        if (indexPath.row != 1 || cell != m_cell)
            return;
        m_cell->setDelegate(this);
        if (!m_cell->htmlString()) {
            m_cell->setHtmlString(m_fragment);
            m_cell->loadHTMLContent();
        }
    }
    void htmlContentCellDidFinishLoading(QRVHTMLContentTableViewCell*) override {
        ++finished;
        qk_reloadData(true);
    }
    void htmlContentCellDidChangeHeight(QRVHTMLContentTableViewCell*) override { qk_reloadData(true); }
    void htmlContentCell(QRVHTMLContentTableViewCell*, const QUrl& url, QRVSceneSource) override {
        QKGUIManager::showExternalBrowserURL(url);
    }

private:
    QString m_fragment;
    QPointer<QRVHTMLContentTableViewCell> m_cell;
    std::unique_ptr<QRVHTMLContentTableViewCell> m_pending;
};

// The text colour the document gives the first run of the text.
QColor textColorOf(const QTextDocument* document, const QString& text) {
    const QTextCursor found = document->find(text);
    return found.isNull() ? QColor() : found.charFormat().foreground().color();
}

class HTMLContentCellTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UrlOpener::clearOpenedUrls();
    }
    void TearDown() override {
        QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Unspecified);
        UiTest::TearDown();
    }
    ArticleScreen* showArticle(const QString& fragment) {
        window->setRootViewController(std::make_unique<ArticleScreen>(fragment));
        auto* screen = static_cast<ArticleScreen*>(window->rootViewController());
        QCoreApplication::processEvents();
        return screen;
    }
    // Waits until the row has taken the laid-out height of the document.
    static bool settled(ArticleScreen* screen) {
        return waitFor([screen] {
            QRVHTMLContentTableViewCell* cell = screen->htmlCell();
            const qreal content = cell->webView()->contentSize().height();
            return content > QRVHTMLContentTableViewCell::kInitialHeight && !cell->isWebViewHidden() &&
                   qFuzzyCompare(screen->tableView()->rectForRow({0, 1}).height(), content);
        });
    }
};

TEST_F(HTMLContentCellTest, TheFragmentIsWrappedExactly) {
    EXPECT_EQ(QRVHTMLContentTableViewCell::htmlDocument("abc", std::nullopt),
              "<html><head></head><body><SPAN class='contentBlock'>abc</SPAN></body></html>");
    EXPECT_EQ(QRVHTMLContentTableViewCell::htmlDocument("<p>Ưu đãi</p>", QString(".contentBlock{color:red}")),
              "<html><head><style type=\"text/css\">.contentBlock{color:red}</style></head>"
              "<body><SPAN class='contentBlock'><p>Ưu đãi</p></SPAN></body></html>");
}

TEST_F(HTMLContentCellTest, TheStyleSheetFollowsTheInterfaceStyleSetting) {
    const std::optional<QString> light = QRVHTMLContentTableViewCell::bundleStyleSheet("QRVContentHTMLCSS");
    const std::optional<QString> dark =
        QRVHTMLContentTableViewCell::bundleStyleSheet("QRVContentHTMLCSS_Dark");
    ASSERT_TRUE(light && dark);
    EXPECT_TRUE(light->contains(".contentBlock"));
    EXPECT_NE(*light, *dark);
    EXPECT_FALSE(QRVHTMLContentTableViewCell::bundleStyleSheet("QRVNoSuchSheet"));

    auto cell = QKTableViewCell::newCell<QRVHTMLContentTableViewCell>();
    cell->setParent(window.get());
    QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Dark);
    EXPECT_EQ(cell->currentStyleSheet(), dark);
    QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Light);
    EXPECT_EQ(cell->currentStyleSheet(), light);
    // Following the system: the look of the window the cell is in.
    QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Unspecified);
    window->setOverrideInterfaceStyle(InterfaceStyle::Dark);
    EXPECT_EQ(cell->currentStyleSheet(), dark);
}

TEST_F(HTMLContentCellTest, WithoutAFragmentNothingLoads) {
    RecordingDelegate delegate;
    auto cell = QKTableViewCell::newCell<QRVHTMLContentTableViewCell>();
    cell->setDelegate(&delegate);
    cell->loadHTMLContent();
    QCoreApplication::processEvents();
    EXPECT_FALSE(cell->isDidAddObserver());
    EXPECT_FALSE(cell->isDidStartLoadWebView());
    EXPECT_TRUE(cell->webView()->toPlainText().isEmpty());
    EXPECT_EQ(delegate.finished, 0);
    EXPECT_TRUE(cell->isWebViewHidden());
}

TEST_F(HTMLContentCellTest, OnlyHeightChangesAboveTheInitialHeightAreReported) {
    RecordingDelegate delegate;
    auto cell = QKTableViewCell::newCell<QRVHTMLContentTableViewCell>();
    cell->setDelegate(&delegate);
    platform::ui::WebView* web = cell->webView();

    // Measurements reach the cell on the main loop, after the layout pass that made them.
    const auto measure = [web](qreal height) {
        emit web->contentSizeChanged(QSizeF(300, height));
        QCoreApplication::processEvents();
    };
    measure(500); // before the first load: not measured
    EXPECT_TRUE(delegate.heights.isEmpty());

    cell->setHtmlString(QStringLiteral("<p>Giảm 20% học phí</p>"));
    cell->loadHTMLContent();
    QCoreApplication::processEvents();
    cell->loadHTMLContent(); // loads again, observes once
    QCoreApplication::processEvents();
    EXPECT_TRUE(cell->isDidAddObserver());
    EXPECT_EQ(delegate.finished, 2);
    EXPECT_EQ(web->toPlainText().trimmed(), "Giảm 20% học phí");
    cell->loadHTMLContent(); // hidden again until the next measurement
    delegate.heights.clear();

    struct Step {
        qreal height;
        bool reported;
    };
    const Step steps[] = {{8, false},  {10, false}, {400, true}, {400, false},
                          {250, true}, {9, false},  {250, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.height);
        const qsizetype before = delegate.heights.size();
        measure(step.height);
        EXPECT_FALSE(cell->isWebViewHidden()); // every measurement shows the view
        ASSERT_EQ(delegate.heights.size(), before + (step.reported ? 1 : 0));
        if (step.reported) {
            EXPECT_EQ(delegate.heights.last(), step.height);
            EXPECT_EQ(cell->currentHTMLContentCellHeight(), step.height);
        }
    }
    EXPECT_EQ(cell->contentHeight(), 250);

    // A delegate that has gone is not told.
    auto gone = std::make_unique<RecordingDelegate>();
    cell->setDelegate(gone.get());
    gone.reset();
    measure(600);
    EXPECT_EQ(cell->delegate(), nullptr);
    EXPECT_EQ(cell->contentHeight(), 600);
}

TEST_F(HTMLContentCellTest, TappedLinksAreCancelledAndReported) {
    RecordingDelegate delegate;
    auto cell = QKTableViewCell::newCell<QRVHTMLContentTableViewCell>();
    cell->setHtmlString(QStringLiteral("<p>Xem <a href='https://uudai.example/khoa-hoc'>ưu đãi</a></p>"));
    cell->loadHTMLContent(); // the document's own load is allowed
    QCoreApplication::processEvents();
    EXPECT_TRUE(cell->webView()->toPlainText().contains("ưu đãi"));

    cell->webView()->activateLink(QUrl("https://uudai.example/khoa-hoc")); // no delegate: still cancelled
    cell->setDelegate(&delegate);
    cell->webView()->activateLink(QUrl("https://uudai.example/khoa-hoc"));
    cell->webView()->activateLink(QUrl()); // a link without an address goes nowhere and is not reported
    ASSERT_EQ(delegate.links.size(), 1);
    EXPECT_EQ(delegate.links[0].url, QUrl("https://uudai.example/khoa-hoc"));
    EXPECT_EQ(delegate.links[0].sceneSource, "offerActicleInContent");
    EXPECT_TRUE(UrlOpener::openedUrls().isEmpty());
    EXPECT_TRUE(cell->webView()->toPlainText().contains("ưu đãi"));
}

TEST_F(HTMLContentCellTest, InATableTheRowTakesTheLaidOutHeightAndLinksOpenOutside) {
    QString paragraphs;
    for (int i = 1; i <= 12; ++i)
        paragraphs +=
            QStringLiteral("<p>Đoạn %1: học lái xe B2 trọn gói, giảm học phí khi đăng ký sớm.</p>").arg(i);
    ArticleScreen* screen =
        showArticle(QStringLiteral("<p><a href='https://uudai.example/dang-ky'>Đăng ký</a> · "
                                   "<a href='javascript:alert(1)'>Lạ</a></p>") +
                    paragraphs);
    ASSERT_TRUE(settled(screen));
    QRVHTMLContentTableViewCell* cell = screen->htmlCell();
    EXPECT_GE(screen->finished, 1);
    EXPECT_GT(cell->currentHTMLContentCellHeight(), 12 * 16); // twelve paragraphs, nothing cut
    EXPECT_EQ(cell->webView()->height(), int(std::ceil(cell->currentHTMLContentCellHeight())));
    // Light look by default: dark text.
    EXPECT_LT(textColorOf(cell->webView()->document(), "Đoạn 1").lightness(), 128);

    // A click on a link, as a person makes it: web pages open outside, other addresses nowhere.
    for (const QString& text : {QStringLiteral("Đăng ký"), QStringLiteral("Lạ")}) {
        const QTextCursor found = cell->webView()->document()->find(text);
        ASSERT_FALSE(found.isNull());
        QTextCursor at(cell->webView()->document());
        at.setPosition(found.selectionStart() + 1);
        QTest::mouseClick(cell->webView()->viewport(), Qt::LeftButton, {},
                          cell->webView()->cursorRect(at).center());
    }
    EXPECT_EQ(UrlOpener::openedUrls(), QList<QUrl>({QUrl("https://uudai.example/dang-ky")}));
    EXPECT_TRUE(cell->webView()->toPlainText().contains("Đoạn 12"));
}

TEST_F(HTMLContentCellTest, InTheDarkLookTheTextIsLight) {
    QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Dark);
    ArticleScreen* screen = showArticle(QStringLiteral("<p>Ưu đãi tháng này</p>"));
    ASSERT_TRUE(settled(screen));
    EXPECT_GT(textColorOf(screen->htmlCell()->webView()->document(), "Ưu đãi").lightness(), 200);
}

// An offer is data: it draws no file of the learner's disk, the store's own pictures included, and an
// endless device in it neither stalls nor exhausts the app.
TEST_F(HTMLContentCellTest, AnOfferDrawsNoFileOfTheDisk) {
    const QString folder = home.path() + "/Library/CloudService/files/BusinessProfileImages";
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(60, 60, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    const QString stored = folder + "/0A1B2C3D-0000-4000-8000-00000000000A.png";
    ASSERT_TRUE(picture.save(stored));
    // Should the view read the endless device, it fails at this bound rather than reading on.
    const MemoryBound bound(512 << 20);
    ArticleScreen* screen =
        showArticle(QString("<p>Ưu đãi <img src='%1'> <img src='%2'> <img src='/dev/zero'></p>")
                        .arg(QUrl::fromLocalFile(stored).toString(), stored));
    ASSERT_TRUE(settled(screen));
    const QImage shown = screen->htmlCell()->webView()->viewport()->grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_NE(shown.pixel(x, y) & 0xffffff, 0x0000ffu) << x << "," << y;
}

TEST_F(HTMLContentCellTest, AnArticleTooDeepToLayOutQuicklyShowsAsText) {
    const auto nestedTables = [](int levels, const QString& inside) {
        return QStringLiteral("<table><tr><td>").repeated(levels) + inside +
               QStringLiteral("</td></tr></table>").repeated(levels);
    };
    const auto tables = [](const QTextFrame* frame) {
        int count = 0;
        for (const QTextFrame* child : frame->childFrames())
            count += qobject_cast<const QTextTable*>(child) ? 1 : 0;
        return count;
    };
    // 25 tables in tables, 839 characters: as tables, the layout took minutes, doubling with each level.
    const QString deep = nestedTables(25, QStringLiteral("Bảng lồng nhau"));
    ASSERT_EQ(deep.size(), 839);
    ArticleScreen* screen = showArticle(deep);
    ASSERT_TRUE(settled(screen));
    QTextDocument* shown = screen->htmlCell()->webView()->document();
    EXPECT_EQ(shown->toPlainText().trimmed(), "Bảng lồng nhau");
    EXPECT_EQ(tables(shown->rootFrame()), 0);

    // An article's own table still shows as one.
    screen =
        showArticle(QStringLiteral("<p>Học phí</p>") + nestedTables(2, QStringLiteral("B2: 15.000.000 ₫")));
    ASSERT_TRUE(settled(screen));
    shown = screen->htmlCell()->webView()->document();
    EXPECT_EQ(tables(shown->rootFrame()), 1);
    EXPECT_TRUE(shown->toPlainText().contains("B2: 15.000.000 ₫"));
}

} // namespace
