// The practical-test guide: the built-in page with its pictures and style from the bundle, links to its own
// sections, links that leave the app, and the look it is loaded in.
#include "Common/QRVThemeManager.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"
#include "Platform/UI/UrlOpener.h"
#include "Platform/UI/WebView.h"
#include "ReferenceTestSupport.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using platform::ui::InterfaceStyle;
using platform::ui::UrlOpener;
using platform::ui::WebView;

namespace {

struct PagePicture {
    QString name;
    qreal width = 0;
    bool loaded = false;
};

class TipPracticeGuideTest : public ReferenceScreenTest {
protected:
    void SetUp() override {
        ReferenceScreenTest::SetUp();
        UrlOpener::clearOpenedUrls();
    }

    // Opened as the dashboard's shortcut opens it, for a learner of class B2.
    QRVTipPracticeViewController* openGuide() {
        QRVDatabaseManager::shared().setConfiguration(
            QRVConfiguration(qlonglong(QRVLicenseType(QRVLicenseType::otoB2).rawValue()),
                             QRVConfiguration::ConfigurationType::licenseIsLearning, true));
        QRVGUIManager::showPracticalTestGuide(std::make_shared<QRVPresentingConfiguration>(
            QKCommonPresentingSource::navigationEmbedded, navigation->topViewController(), std::nullopt));
        QCoreApplication::processEvents(); // the page is committed on the main loop
        return qobject_cast<QRVTipPracticeViewController*>(navigation->topViewController());
    }

    static std::vector<PagePicture> pictures(WebView* web) {
        std::vector<PagePicture> found;
        QTextDocument* document = web->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                if (image.isValid())
                    found.push_back(
                        {image.name(), image.width(),
                         document->resource(QTextDocument::ImageResource, QUrl(image.name())).userType() ==
                             QMetaType::QPixmap});
            }
        return found;
    }

    static QStringList anchors(WebView* web) {
        QStringList names;
        for (QTextBlock block = web->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                names += it.fragment().charFormat().anchorNames();
        return names;
    }

    // The sections the page's own links point to.
    static QStringList inPageLinks(WebView* web) {
        QStringList targets;
        for (QTextBlock block = web->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QString href = it.fragment().charFormat().anchorHref();
                if (href.startsWith(QLatin1Char('#')))
                    targets.append(href.mid(1));
            }
        return targets;
    }

    // Where the text starts in the view, from the view's top; the first match at or after `after`.
    static int topOf(WebView* web, const QString& text, int after = 0) {
        const QTextCursor found = web->document()->find(text, after);
        EXPECT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(web->document());
        at.setPosition(found.selectionStart());
        return web->cursorRect(at).top();
    }

    // Clicks the link whose text is given, as a person would, scrolling it into view first. The point is
    // found by hit testing: the text browser's caret rectangles are off on right-aligned lines.
    void clickLink(WebView* web, const QString& text, int after = 0) {
        const QTextCursor found = web->document()->find(text, after);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        QTextCursor at(web->document());
        at.setPosition(found.selectionStart() + 1);
        // Scrolled by the bar, not by moving the text cursor, which would pull the view back after the click.
        QScrollBar* bar = web->verticalScrollBar();
        bar->setValue(bar->value() + web->cursorRect(at).center().y() - web->viewport()->height() / 2);
        QCoreApplication::processEvents();
        std::optional<QPoint> point;
        for (int y = 0; !point && y < web->viewport()->height(); y += 4)
            for (int x = 0; !point && x < web->viewport()->width(); x += 6) {
                const int position = web->cursorForPosition({x, y}).position();
                if (position > found.selectionStart() && position < found.selectionEnd() &&
                    !web->anchorAt({x, y}).isEmpty())
                    point = QPoint(x, y);
            }
        ASSERT_TRUE(point) << text.toStdString();
        QTest::mouseClick(web->viewport(), Qt::LeftButton, {}, *point);
        QCoreApplication::processEvents();
    }

    static QColor textColor(WebView* web, const QString& text) {
        QTextCursor at = web->document()->find(text);
        return at.isNull() ? QColor() : at.charFormat().foreground().color();
    }
};

TEST_F(TipPracticeGuideTest, TheHubShowsThePageWithItsPicturesSectionsAndTitle) {
    QRVTipPracticeViewController* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->presentingConfiguration(), nullptr);
    EXPECT_EQ(guide->presentingConfiguration()->presentingSource(),
              QKCommonPresentingSource::navigationEmbedded);
    WebView* web = guide->webView;
    EXPECT_EQ(web->documentTitle(), "HƯỚNG DẪN 11 BÀI THI SA HÌNH");
    const QString text = web->toPlainText();
    for (const char* heading :
         {"I. Kỹ thuật và các lưu ý quan trọng", "II. Nội dung 11 bài thi sa hình", "1. Xuất phát",
          "11. Kết thúc phần thi sa hình", "LƯU Ý: Tình huống nguy hiểm"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_EQ(text.count(QStringLiteral("Về đầu trang")), 12);

    // Every link inside the page has its anchor: the list's eleven exercises, the warning, and the way back.
    QStringList sections = {"tableOfContents", "tinhhuongnguyhiem"};
    for (int i = 1; i <= 11; ++i)
        sections << QStringLiteral("bai%1").arg(i);
    QStringList targets = inPageLinks(web);
    targets.removeDuplicates();
    targets.sort();
    sections.sort();
    EXPECT_EQ(targets, sections);
    const QStringList present = anchors(web);
    for (const QString& section : sections)
        EXPECT_TRUE(present.contains(section)) << section.toStdString();

    // Every picture comes from the bundle and spans the text width.
    const std::vector<PagePicture> shown = pictures(web);
    EXPECT_EQ(shown.size(), 12u);
    const qreal textWidth = web->viewport()->width() - 2 * web->document()->documentMargin();
    for (const PagePicture& picture : shown) {
        EXPECT_TRUE(picture.loaded) << picture.name.toStdString();
        EXPECT_DOUBLE_EQ(picture.width, textWidth) << picture.name.toStdString();
    }
}

TEST_F(TipPracticeGuideTest, ListLinksMoveToTheirSectionAndBackToTheList) {
    QRVTipPracticeViewController* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    WebView* web = guide->webView;
    const QString heading = QStringLiteral("2. Dừng xe nhường đường cho người đi bộ");
    const QString list = QStringLiteral("II. Nội dung 11 bài thi sa hình");

    clickLink(web, QStringLiteral("Dừng xe nhường đường cho người đi bộ"));
    EXPECT_NEAR(topOf(web, heading), 0, 30);
    EXPECT_GT(web->verticalScrollBar()->value(), 0);

    const int bai2 = web->document()->find(heading).position();
    clickLink(web, QStringLiteral("Về đầu trang"), bai2);
    EXPECT_NEAR(topOf(web, list), 0, 30);

    clickLink(web, QStringLiteral("LƯU Ý: Tình huống nguy hiểm"));
    // The last section is shorter than the view: the page ends at the view's bottom, the section in view.
    const int warning = topOf(web, QStringLiteral("Trong khi thi"));
    EXPECT_GE(warning, 0);
    EXPECT_LT(warning, web->viewport()->height());
    EXPECT_EQ(web->verticalScrollBar()->value(), web->verticalScrollBar()->maximum());
    // Moving inside the page opens nothing outside.
    EXPECT_TRUE(UrlOpener::openedUrls().isEmpty());
}

TEST_F(TipPracticeGuideTest, VideoLinksOpenOutsideAndOtherAddressesGoNowhere) {
    QRVTipPracticeViewController* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    WebView* web = guide->webView;
    const QString page = web->toHtml();

    clickLink(web, QStringLiteral("Video 11 bài thi sa hình (nguồn: sưu tầm)"));
    ASSERT_EQ(UrlOpener::openedUrls().size(), 1);
    EXPECT_EQ(UrlOpener::openedUrls().first().scheme(), "https");
    clickLink(web, QStringLiteral("Video hướng dẫn chi tiết (nguồn: sưu tầm)"));
    EXPECT_EQ(UrlOpener::openedUrls().size(), 2);
    // The page stays as it was: a video never loads inside it.
    EXPECT_EQ(web->toHtml(), page);

    for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "tel:0912345678", "bai1.html"}) {
        UrlOpener::clearOpenedUrls();
        web->activateLink(QUrl(QString::fromLatin1(address)));
        EXPECT_TRUE(UrlOpener::openedUrls().isEmpty()) << address;
    }
    EXPECT_EQ(web->toHtml(), page);
}

TEST_F(TipPracticeGuideTest, ThePageTakesTheLookOfTheInterfaceStyleSetting) {
    const struct {
        InterfaceStyle style;
        QColor body;
        QColor heading;
    } cases[] = {
        {InterfaceStyle::Light, QColor("#1c1c1e"), QColor("#0b5cad")},
        {InterfaceStyle::Dark, QColor("#f2f2f7"), QColor("#64a8ff")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        QRVThemeManager::shared().setUserInterfaceStyle(c.style);
        QRVTipPracticeViewController* guide = openGuide();
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(textColor(guide->webView, QStringLiteral("Bài thi sa hình được chấm")), c.body);
        EXPECT_EQ(textColor(guide->webView, QStringLiteral("Dừng xe và khởi hành xe ngang dốc")),
                  QColor(c.style == InterfaceStyle::Dark ? "#0a84ff" : "#007aff"));
        EXPECT_EQ(textColor(guide->webView, QStringLiteral("3. Dừng xe và khởi hành")), c.heading);
        navigation->popViewController(false);
        QCoreApplication::processEvents();
    }
    QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Unspecified);
}

TEST_F(TipPracticeGuideTest, WithoutItsBundleFilesThePageShowsItsTextWithoutPictures) {
    QTemporaryDir emptyBundle;
    const QByteArray previous = qgetenv("TARVELA_BUNDLE");
    qputenv("TARVELA_BUNDLE", emptyBundle.path().toUtf8());
    QRVTipPracticeViewController* guide = openGuide();
    if (previous.isEmpty())
        qunsetenv("TARVELA_BUNDLE");
    else
        qputenv("TARVELA_BUNDLE", previous);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(
        guide->webView->toPlainText().contains(QStringLiteral("I. Kỹ thuật và các lưu ý quan trọng")));
    const std::vector<PagePicture> shown = pictures(guide->webView);
    EXPECT_EQ(shown.size(), 12u);
    for (const PagePicture& picture : shown) {
        EXPECT_FALSE(picture.loaded);
        EXPECT_EQ(picture.width, 0) << picture.name.toStdString();
    }
    // Anchors still work without the pictures.
    clickLink(guide->webView, QStringLiteral("Kết thúc phần thi sa hình"));
    EXPECT_NEAR(topOf(guide->webView, QStringLiteral("11. Kết thúc phần thi sa hình")), 0, 30);
}

} // namespace
