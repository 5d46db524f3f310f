#include "Platform/Foundation/AppNames.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/DeviceProfile.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "UiTestSupport.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QGraphicsDropShadowEffect>
#include <QRawFont>

using namespace platform::ui;

namespace {

TEST(Font, SystemFontHasVietnameseGlyphsAtThePointSize) {
    const QFont font = Font::system(17, Font::Weight::Semibold);
    EXPECT_EQ(font.pixelSize(), 17);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid()) << font.family().toStdString();
    for (QChar c : QString("ĐđƠơƯưẢảẠạẤấẦầẨẩẪẫẬậỆệỶỷỹ"))
        EXPECT_TRUE(raw.supportsCharacter(c)) << QString(c).toStdString();
    EXPECT_TRUE(Font::families().contains(QFontInfo(font).family()));
    // No rounded design is installed: the plain font stands in.
    EXPECT_EQ(Font::system(15, Font::Weight::Regular, Font::Design::Rounded).families(), Font::families());
}

TEST(Label, MeasuresWhatItDraws) {
    Label label;
    label.setFont(Font::system(17));
    label.setNumberOfLines(0);
    label.setText("Khi điều khiển xe chạy trên đường vòng, người lái xe phải làm gì để bảo đảm an toàn?");
    const QFontMetricsF fm(label.font());
    EXPECT_EQ(label.sizeThatFits(100000).height(), std::ceil(fm.height()));
    const qreal narrow = label.sizeThatFits(200).height();
    EXPECT_GT(narrow, 3 * fm.height() - 1);
    EXPECT_EQ(label.heightForWidth(200), int(narrow));
    label.setNumberOfLines(2);
    EXPECT_EQ(label.sizeThatFits(200).height(), std::ceil(2 * fm.height()));

    platform::AttributedText spaced;
    spaced.text = label.text();
    spaced.font = Font::system(17);
    spaced.lineSpacing = 17 * 0.3;
    label.setNumberOfLines(0);
    label.setAttributedText(spaced);
    const qreal lines = std::round(narrow / fm.height());
    EXPECT_NEAR(label.sizeThatFits(200).height(), narrow + (lines - 1) * 17 * 0.3, 1.0);
    EXPECT_EQ(label.sizeThatFits(0).height(), 0);
}

TEST(Label, AttachmentsShowInlineAndCountInTheSize) {
    QPixmap icon(60, 60); // 20 x 20 points at scale 3, taller than a line of 15-point text
    icon.fill(Qt::red);
    icon.setDevicePixelRatio(3);
    platform::AttributedText number;
    number.font = Font::system(15);
    number.text = "Câu 3/25 | đã học ";
    Label label;
    label.setAttributedText(number);
    const QSizeF plain = label.sizeThatFits(1000);
    number.text = QString(QChar(Label::kAttachmentCharacter)) + " Câu 3/25 | đã học " +
                  QChar(Label::kAttachmentCharacter);
    label.setAttributedText(number, {icon, icon});
    const QSizeF withIcons = label.sizeThatFits(1000);
    EXPECT_GE(withIcons.width(), plain.width() + 40);
    EXPECT_GE(withIcons.height(), 20);
    label.resize(withIcons.toSize());
    const QImage drawn = label.grab().toImage();
    bool red = false;
    for (int x = 0; x < drawn.width() && !red; ++x)
        red = drawn.pixelColor(x, drawn.height() / 2) == QColor(Qt::red);
    EXPECT_TRUE(red);
    label.setText("Câu 3/25");
    EXPECT_TRUE(label.textAttachments().isEmpty()); // a plain text drops the pictures
}

TEST(Color, SemanticColoursFollowTheLookOfTheirWidget) {
    QWidget outer;
    QWidget* inner = new QWidget(&outer);
    const Color label = Color::system(SystemColor::Label);
    setBackgroundColor(inner, Color::system(SystemColor::SystemBackground));
    setInterfaceStyleOverride(&outer, InterfaceStyle::Dark);
    EXPECT_EQ(effectiveInterfaceStyle(inner), InterfaceStyle::Dark);
    EXPECT_EQ(label.resolved(inner), QColor(Qt::white));
    EXPECT_EQ(inner->palette().color(QPalette::Window), QColor(Qt::black));
    setInterfaceStyleOverride(inner, InterfaceStyle::Light);
    EXPECT_EQ(label.resolved(inner), QColor(Qt::black));
    EXPECT_EQ(inner->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(Color(QColor(Qt::red)).isDynamic());
    EXPECT_FALSE(Color().isValid());
}

TEST(Layer, RoundedClippingBorderAndShadow) {
    QWidget host;
    host.resize(200, 100);
    setBackgroundColor(&host, Color(Qt::blue));
    QWidget& card = *new QWidget(&host);
    card.resize(200, 100);
    setBackgroundColor(&card, Color::system(SystemColor::SecondarySystemBackground));
    Layer* layer = Layer::of(&card);
    EXPECT_EQ(Layer::of(&card), layer);
    // A picture filling the card, square itself.
    auto* picture = new QWidget(&card);
    picture->setGeometry(card.rect());
    picture->setAutoFillBackground(true);
    picture->setPalette(QPalette(Qt::red));
    layer->setCornerRadius(16);
    layer->setMasksToBounds(true);
    EXPECT_FALSE(card.autoFillBackground()); // the layer paints the rounded background
    EXPECT_EQ(card.graphicsEffect(), nullptr);
    // The corner shows what the card stands on, with a soft edge: along the diagonal the drawing goes from the
    // host's colour through blends to the picture's.
    const QImage drawn = host.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(100, 50), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(199, 50), QColor(Qt::red));
    int partly = 0;
    for (int i = 0; i < 10; ++i) {
        const QColor c = drawn.pixelColor(i, i);
        partly += c != QColor(Qt::blue) && c != QColor(Qt::red);
        EXPECT_NEAR(c.red(), drawn.pixelColor(199 - i, 99 - i).red(), 8) << i; // the far corner alike
    }
    EXPECT_GE(partly, 1);
    // Grown, the card is cut at its new corners, and where its corner was it now shows the picture.
    for (QWidget* w : {&host, &card, picture})
        w->resize(300, 160);
    const QImage grown = host.grab().toImage();
    EXPECT_EQ(grown.pixelColor(299, 159), QColor(Qt::blue));
    EXPECT_EQ(grown.pixelColor(299, 0), QColor(Qt::blue));
    EXPECT_EQ(grown.pixelColor(199, 99), QColor(Qt::red));
    EXPECT_EQ(grown.pixelColor(197, 2), QColor(Qt::red));
    // Taps reach the whole card, as on the phone.
    EXPECT_TRUE(card.mask().isEmpty());
    // A shadow needs the layer to stop clipping, as on the phone.
    layer->setShadow(Color(Qt::black), QPointF(0, 2), 0.1, 4);
    EXPECT_EQ(qobject_cast<QGraphicsDropShadowEffect*>(card.graphicsEffect()), nullptr);
    layer->setMasksToBounds(false);
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(card.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->offset(), QPointF(0, 2));
    EXPECT_NEAR(shadow->color().alphaF(), 0.1, 0.01);
    EXPECT_TRUE(card.mask().isEmpty());
    layer->removeShadow();
    EXPECT_EQ(card.graphicsEffect(), nullptr);
}

// A widget that deletes its children (a cell clearing its content) takes the layer's edge with them: the
// layer makes it again at its next change, and the corners stay clean.
TEST(Layer, TheCornersStayCleanAfterTheWidgetDeletesItsChildren) {
    QWidget host;
    host.resize(200, 100);
    setBackgroundColor(&host, Color(Qt::blue));
    QWidget& card = *new QWidget(&host);
    card.resize(200, 100);
    Layer* layer = Layer::of(&card);
    layer->setCornerRadius(16);
    layer->setMasksToBounds(true);
    qDeleteAll(card.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* picture = new QWidget(&card);
    picture->setGeometry(card.rect());
    picture->setAutoFillBackground(true);
    picture->setPalette(QPalette(Qt::red));
    layer->setCornerRadius(20);
    const QImage drawn = host.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(100, 50), QColor(Qt::red));
}

// The layer paints a rounded background and the corners outside it piece by piece; together they are the shape
// and the rest of the rectangle each drawn whole, soft edges included, each pixel covered once (a translucent
// colour shows any overlap or gap).
TEST(Layer, ARoundedBackgroundAndItsCornersAreTheShapeDrawnWhole) {
    const struct {
        QSize size;
        qreal radius;
    } cases[] = {{{200, 100}, 16}, {{120, 41}, 8.5}, {{61, 31}, 15.5} /* a pill of odd size */, {{40, 40}, 20}};
    for (const auto& c : cases) {
        QWidget host;
        host.resize(c.size);
        setBackgroundColor(&host, Color(QColor(Qt::white)));
        auto* card = new QWidget(&host);
        card->resize(c.size);
        setBackgroundColor(card, Color(QColor(255, 0, 0, 128)));
        Layer* layer = Layer::of(card);
        layer->setCornerRadius(c.radius);
        layer->setMasksToBounds(true);
        QImage expected(c.size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 0, 0, 128));
            QPainterPath shape;
            shape.addRoundedRect(QRectF(QPointF(), QSizeF(c.size)), c.radius, c.radius);
            p.fillPath(shape, QColor(255, 0, 0, 128));
            QPainterPath rectangle;
            rectangle.addRect(QRectF(QPointF(), QSizeF(c.size)));
            p.fillPath(rectangle.subtracted(shape), Qt::white);
        }
        const QImage drawn = host.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int worst = 0;
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x) {
                const QColor a = drawn.pixelColor(x, y);
                const QColor b = expected.pixelColor(x, y);
                worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                  std::abs(a.blue() - b.blue())});
            }
        EXPECT_LE(worst, 3) << c.size.width() << "x" << c.size.height() << " radius " << c.radius;
    }
}

// A rounded card draws its background and the colour it stands on at its corners in the look in effect when
// it is drawn: after the look changes, and after the card moves to where another look holds.
TEST(Layer, TheCornersAndTheBackgroundAreDrawnInTheLookInEffect) {
    const Color ground = Color::system(SystemColor::SystemGroupedBackground);         // F2F2F7, black
    const Color cardColour = Color::system(SystemColor::SecondarySystemGroupedBackground); // white, 1C1C1E
    QWidget host;
    host.resize(200, 100);
    setBackgroundColor(&host, ground);
    setInterfaceStyleOverride(&host, InterfaceStyle::Light);
    auto* card = new QWidget(&host);
    card->resize(200, 100);
    setBackgroundColor(card, cardColour);
    Layer* layer = Layer::of(card);
    layer->setCornerRadius(16);
    layer->setMasksToBounds(true);
    const auto cornerAndMiddle = [](QWidget& w) {
        const QImage drawn = w.grab().toImage();
        return std::pair{drawn.pixelColor(0, 0), drawn.pixelColor(100, 50)};
    };
    EXPECT_EQ(cornerAndMiddle(host), std::pair(QColor(0xF2F2F7), QColor(Qt::white)));
    setInterfaceStyleOverride(&host, InterfaceStyle::Dark);
    EXPECT_EQ(cornerAndMiddle(host), std::pair(QColor(Qt::black), QColor(0x1C1C1E)));
    setInterfaceStyleOverride(&host, InterfaceStyle::Light);
    EXPECT_EQ(cornerAndMiddle(host), std::pair(QColor(0xF2F2F7), QColor(Qt::white)));

    QWidget darkHost;
    darkHost.resize(200, 100);
    setBackgroundColor(&darkHost, ground);
    setInterfaceStyleOverride(&darkHost, InterfaceStyle::Dark);
    card->setParent(&darkHost);
    card->show(); // a widget given another parent is hidden until shown
    EXPECT_EQ(cornerAndMiddle(darkHost), std::pair(QColor(Qt::black), QColor(0x1C1C1E)));
}

TEST(Window, InterfaceStyleOverrideRecoloursBoundColours) {
    Window window;
    window.setRootViewController(std::make_unique<ViewController>());
    QWidget* view = window.rootViewController()->view();
    QWidget* badge = new QWidget(view);
    setBackgroundColor(badge, Color::system(SystemColor::SystemRed));
    window.setOverrideInterfaceStyle(InterfaceStyle::Light);
    EXPECT_EQ(badge->palette().color(QPalette::Window), QColor(0xFF3B30));
    window.setOverrideInterfaceStyle(InterfaceStyle::Dark);
    EXPECT_EQ(badge->palette().color(QPalette::Window), QColor(0xFF453A));
    EXPECT_EQ(view->palette().color(QPalette::Window), QColor(Qt::black));
    // A screen may keep its own look.
    window.rootViewController()->setOverrideInterfaceStyle(InterfaceStyle::Light);
    EXPECT_EQ(badge->palette().color(QPalette::Window), QColor(0xFF3B30));
}

TEST(DeviceProfile, StandardPhoneAndNamedProfiles) {
    TestHome home;
    EXPECT_EQ(DeviceProfile::standard().size, QSizeF(390, 844));
    EXPECT_EQ(DeviceProfile::named("iphone-se")->size, QSizeF(375, 667));
    EXPECT_EQ(DeviceProfile::named("iphone-se")->safeArea.bottom(), 0);
    const QByteArray variable = platform::AppNames::current().deviceVariable.toLocal8Bit();
    qputenv(variable, "no-such-phone");
    EXPECT_EQ(DeviceProfile::current().identifier, "iphone-14");
    qunsetenv(variable);
    EXPECT_EQ(home.logLines().size(), 1);
}

} // namespace
