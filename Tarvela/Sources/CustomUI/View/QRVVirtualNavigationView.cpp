#include "CustomUI/View/QRVVirtualNavigationView.h"

#include "Common/QRVColor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Manager/QKGUIManager.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr qreal kBarHeight = 64;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 44;
} // namespace

QRVVirtualNavigationView::QRVVirtualNavigationView(QWidget* parent) : QRVGradientBackgroundView(parent) {
    // The layout's own height rule; setUpView() adjusts it for the device.
    QKLayoutConstraint::height(this, kBarHeight);
    setUpView();
}

QRVVirtualNavigationView::~QRVVirtualNavigationView() = default;

void QRVVirtualNavigationView::setUpView() {
    if (m_btnLeft)
        return;
    addStaticGradient(
        Point::left, Point::right,
        QList<QColor>{QRVColor::appBlue().resolved(this), QRVColor::appBlueTranslucent().resolved(this)});

    m_btnLeft = new platform::ui::Button(this);
    m_btnLeft->setObjectName(QStringLiteral("btnLeft"));
    m_btnLeft->setFlat(true);
    m_btnLeft->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background: transparent; text-align: left; padding: 0 0 0 13px; }"));
    QKLayoutConstraint::width(m_btnLeft, kButtonWidth);
    QKLayoutConstraint::height(m_btnLeft, kButtonHeight);

    m_lblTitle = new platform::ui::Label(this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setTextColor(QColor(Qt::white));
    m_lblTitle->setFont(QKFontExtensions::font_SystemSemiBold(17));
    m_lblTitle->setAlignment(Qt::AlignCenter);

    // The button rests on the bottom edge at the left; the title is centred on the view (the column right of
    // it is as wide as the button) and on the button's line.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    auto* line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(m_btnLeft);
    line->addWidget(m_lblTitle, 1, Qt::AlignVCenter);
    line->addSpacing(kButtonWidth);
    column->addLayout(line);

    setOwnHeightConstant(QKGUIManager::safeAreaAdditionalInset().top() + kBarHeight);
}
