// The drawn views: the hairline's device-pixel height, and the two gradient bars' height rules and layout.
#include "Common/QRVColor.h"
#include "CustomUI/View/QRVGradientBackgroundView.h"
#include "CustomUI/View/QRVLineView.h"
#include "CustomUI/View/QRVTextRoomLabel.h"
#include "CustomUI/View/QRVVirtualBottomView.h"
#include "CustomUI/View/QRVVirtualNavigationView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "support/TestHome.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Attribute = QKLayoutConstraint::Attribute;

QList<qreal> heightConstants(const QWidget* view) {
    QList<qreal> constants;
    for (QKLayoutConstraint* c : QKLayoutConstraint::constraints(view))
        if (c->firstItem() == view && c->firstAttribute() == Attribute::height)
            constants.append(c->constant());
    return constants;
}

void showAtPhoneWidth(QWidget& view) {
    view.resize(390, view.height());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
}

TEST(ViewTest, LineViewIsOneDevicePixelHigh) {
    TestHome home;
    const qreal hairline = 1.0 / QKDeviceExtensions::screenScale();
    QRVLineView line;
    EXPECT_EQ(heightConstants(&line), QList<qreal>{hairline});
    EXPECT_EQ(line.height(), 1); // a hairline stays visible on screen

    // Height rules a layout adds are thinned too; other rules are left alone.
    QKLayoutConstraint::height(&line, 2);
    QKLayoutConstraint* width = QKLayoutConstraint::width(&line, 40);
    line.awakeFromNib();
    EXPECT_EQ(heightConstants(&line), (QList<qreal>{hairline, hairline}));
    EXPECT_EQ(width->constant(), 40);
}

TEST(ViewTest, VirtualNavigationBarIsLaidOutUnderItsGradient) {
    TestHome home;
    QRVVirtualNavigationView bar;
    const qreal height = QKGUIManager::safeAreaAdditionalInset().top() + 64;
    EXPECT_EQ(heightConstants(&bar), QList<qreal>{height});

    ASSERT_NE(bar.gradientLayer(), nullptr);
    EXPECT_EQ(bar.gradientLayer()->colors(), (QList<QColor>{QRVColor::appBlue().resolved(&bar),
                                                            QRVColor::appBlueTranslucent().resolved(&bar)}));
    EXPECT_EQ(bar.gradientLayer()->startPoint(), QKGradientView::unitPoint(QKGradientView::Point::left));
    EXPECT_EQ(bar.gradientLayer()->endPoint(), QKGradientView::unitPoint(QKGradientView::Point::right));

    EXPECT_EQ(bar.lblTitle()->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(bar.lblTitle()->font(), QKFontExtensions::font_SystemSemiBold(17));

    bar.lblTitle()->setText("Biển báo đường bộ");
    showAtPhoneWidth(bar);
    EXPECT_EQ(bar.height(), int(height));
    const QRect button = bar.btnLeft()->geometry();
    EXPECT_EQ(button, QRect(0, bar.height() - 44, 60, 44));
    const QRect title = bar.lblTitle()->geometry();
    EXPECT_NEAR(title.center().x(), bar.width() / 2, 1);
    EXPECT_NEAR(title.center().y(), button.center().y(), 1);
    EXPECT_LE(bar.lblTitle()->sizeHint().width(), title.width());

    // A title too long for the bar stays clear of the button.
    bar.lblTitle()->setText(QString("Câu hỏi điểm liệt ").repeated(6));
    QCoreApplication::processEvents();
    EXPECT_GE(bar.lblTitle()->geometry().left(), button.right());
}

TEST(ViewTest, VirtualBottomBarHeightAddsTheBottomRoom) {
    TestHome home;
    QRVVirtualBottomView bar;
    const qreal height = QKGUIManager::safeAreaAdditionalInset().bottom() + 44;
    EXPECT_EQ(heightConstants(&bar), QList<qreal>{height});
    EXPECT_EQ(bar.height(), int(height));
}

// The bars' height rule on layouts that have no height rule of their own, or more than one.
class BarUnderTest : public QRVGradientBackgroundView {
public:
    using QRVGradientBackgroundView::setOwnHeightConstant;
};

TEST(ViewTest, BarHeightRuleTouchesOnlyTheFirstOwnHeight) {
    BarUnderTest free;
    free.resize(390, 50);
    free.setOwnHeightConstant(88);
    EXPECT_TRUE(QKLayoutConstraint::constraints(&free).isEmpty());
    EXPECT_EQ(free.height(), 50);

    BarUnderTest constrained;
    QWidget other;
    QKLayoutConstraint::make(&constrained, &other, Attribute::height, nullptr, Attribute::notAnAttribute, 10);
    QKLayoutConstraint::width(&constrained, 30);
    QKLayoutConstraint::height(&constrained, 64);
    QKLayoutConstraint::height(&constrained, 20, false);
    constrained.setOwnHeightConstant(88);
    EXPECT_EQ(heightConstants(&constrained), (QList<qreal>{88, 20}));
    EXPECT_EQ(constrained.height(), 88);
}

// A text held to one line (a name) is told of its lines only once it has more than that one; a limit of
// more lines counts them near it. The counter keeps one line's height, shown or not, so that nothing around
// it moves when it comes.
TEST(ViewTest, TheTextRoomCountsLinesOnlyBeyondAOneLineLimitAndKeepsItsHeight) {
    TestHome home;
    QWidget holder;
    auto* room = new QRVTextRoomLabel(&holder);
    const int height = room->sizeHint().height();
    EXPECT_GT(height, 10);
    struct Case {
        QRVTextLimit limit;
        QString text;
        std::optional<QString> shown;
    };
    const Case cases[] = {
        {QRVTextLimits::kName, "Thầy Minh", std::nullopt},
        {QRVTextLimits::kName, "", std::nullopt},
        {QRVTextLimits::kName, QString(195, 'a'), "5"},
        {QRVTextLimits::kName, "Thầy\nMinh", "\u22121 dòng"},
        {QRVTextLimit{100, 2}, "a", std::nullopt},
        {QRVTextLimit{100, 2}, "a\nb", "0 dòng"},
    };
    for (const Case& c : cases) {
        room->setLimit(c.limit);
        room->showRoomFor(c.text);
        EXPECT_EQ(room->isVisibleTo(&holder) ? std::optional(room->text()) : std::nullopt, c.shown)
            << c.text.toStdString();
        EXPECT_EQ(room->sizeHint().height(), height) << c.text.toStdString();
    }
}

} // namespace
