/*
 * Builds the app-settings overlay and keeps at most one on screen. open creates the page over the
 * overlay host window. The constructor lays out a bar, a header, a rounded group of two switches
 * and a hidden notice, and routes each switch through choose to the push service or to tracking
 * authorization. The page marks itself in front with Application on creation and clears that on
 * close or destruction, which moves the app's state to Background and back.
 */
#include "Platform/UI/AppSettingsPage.h"

#include "Platform/Ads/TrackingAuthorization.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/PushService.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/PlainLabel.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/Window.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>

namespace platform::ui {

namespace {

using Tracking = ads::TrackingAuthorization;

// The header and notice use twice the side margin, so their text lines up inside the rounded
// group.
constexpr int kBarHeight = 44;
constexpr int kSideMargin = 16;
constexpr int kRowHeight = 44;
constexpr qreal kGroupCornerRadius = 10;

// The slot that open and current share; the QPointer empties itself when the page is deleted, for
// example with its host window.
QPointer<AppSettingsPage>& shown() {
    static QPointer<AppSettingsPage> page;
    return page;
}

// Null when no CloudServices exists; the notifications switch is then disabled, and any attempt to
// change it counts as not kept.
cloud::PushService* pushService() {
    cloud::CloudServices* services = cloud::CloudServices::shared();
    return services ? &services->push() : nullptr;
}

PlainLabel* label(const QString& text, qreal size, Font::Weight weight, SystemColor color, QWidget* parent) {
    auto* made = new PlainLabel(text, parent);
    made->setFont(Font::system(size, weight));
    setTextColor(made, Color::system(color));
    return made;
}

// A row of the group: the choice's name and its switch.
Switch* addChoice(QVBoxLayout* group, const QString& title, const QString& objectName, bool on) {
    // The row has no parent yet; adding it to the group's layout reparents it to the group.
    auto* row = new QWidget;
    row->setFixedHeight(kRowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    PlainLabel* name = label(title, 17, Font::Weight::Regular, SystemColor::Label, row);
    // Example: the switch named appSettingsTrackingSwitch gets a label named
    // appSettingsTrackingSwitchTitle.
    name->setObjectName(objectName + QStringLiteral("Title"));
    layout->addWidget(name, 1);
    auto* control = new Switch(row);
    control->setObjectName(objectName);
    // The initial value is set before the constructor connects valueChanged, so it never runs
    // choose.
    control->setOn(on);
    control->setAccessibleName(title);
    layout->addWidget(control);
    group->addWidget(row);
    return control;
}

} // namespace

bool AppSettingsPage::open() {
    // A second open raises the existing page instead of building another.
    if (AppSettingsPage* page = shown()) {
        page->raise();
        return true;
    }
    QWidget* window = ServiceOverlay::hostWindow();
    if (!window)
        return false;
    // The host window parents the page, so the page is deleted along with the window.
    shown() = new AppSettingsPage(window);
    return true;
}

AppSettingsPage* AppSettingsPage::current() {
    return shown();
}

AppSettingsPage::AppSettingsPage(QWidget* host) : ServiceOverlay(host, Qt::transparent) {
    setObjectName(QStringLiteral("appSettingsPage"));
    setBackgroundColor(this, Color::system(SystemColor::SystemGroupedBackground));
    const QString app = QGuiApplication::applicationDisplayName();
    const auto* window = qobject_cast<const Window*>(host);
    // Only a Window host supplies safe-area insets; any other host gets zero margins.
    const QMarginsF safe = window ? window->safeAreaInsets() : QMarginsF();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, int(safe.top()), 0, int(safe.bottom()));
    layout->setSpacing(0);

    // The bar: back to the app on the left, the page's name in the middle.
    auto* bar = new QWidget(this);
    bar->setFixedHeight(kBarHeight);
    auto* back = new Button(QStringLiteral("‹ ") + app, bar);
    back->setObjectName(QStringLiteral("appSettingsBackButton"));
    back->setFont(Font::system(17));
    back->setStyleSheet(QStringLiteral("border: none; text-align: left;"));
    back->setCursor(Qt::PointingHandCursor);
    setTextColor(back, Color::system(SystemColor::SystemBlue));
    connect(back, &Button::touchUpInside, this, &AppSettingsPage::close);
    PlainLabel* title = label(kTitle, 17, Font::Weight::Semibold, SystemColor::Label, bar);
    title->setObjectName(QStringLiteral("appSettingsTitle"));
    title->setAlignment(Qt::AlignCenter);
    // The title stays in the middle of the bar whatever the width of the back button.
    auto* barLayout = new QGridLayout(bar);
    barLayout->setContentsMargins(8, 0, kSideMargin, 0);
    // Both widgets share grid cell 0,0, so the title is centred over the whole bar while the back
    // button sits on top of it at the left.
    barLayout->addWidget(title, 0, 0, Qt::AlignCenter);
    barLayout->addWidget(back, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(bar);

    layout->addSpacing(24);
    PlainLabel* header = label(QStringLiteral("CHO PHÉP %1 TRUY CẬP").arg(app.toUpper()), 13,
                               Font::Weight::Regular, SystemColor::SecondaryLabel, this);
    header->setObjectName(QStringLiteral("appSettingsHeader"));
    header->setWordWrap(true);
    header->setContentsMargins(2 * kSideMargin, 0, 2 * kSideMargin, 6);
    layout->addWidget(header);

    auto* group = new QFrame(this);
    group->setObjectName(QStringLiteral("appSettingsGroup"));
    setBackgroundColor(group, Color::system(SystemColor::SecondarySystemGroupedBackground));
    Layer::of(group)->setCornerRadius(kGroupCornerRadius);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    cloud::PushService* push = pushService();
    // The switch starts on only when the push service reports Authorized; any other status, or no
    // service, starts it off.
    m_notifications = addChoice(
        groupLayout, kNotificationsTitle, QStringLiteral("appSettingsNotificationsSwitch"),
        push && push->notificationSettings().authorizationStatus ==
                    cloud::NotificationSettings::AuthorizationStatus::Authorized);
    m_notifications->setEnabled(push != nullptr);
    auto* separator = new QFrame(group);
    separator->setFixedHeight(1);
    setBackgroundColor(separator, Color::system(SystemColor::Separator));
    auto* inset = new QHBoxLayout;
    inset->setContentsMargins(kSideMargin, 0, 0, 0);
    inset->addWidget(separator);
    groupLayout->addLayout(inset);
    const Tracking::Status tracking = Tracking::status();
    m_tracking = addChoice(groupLayout, kTrackingTitle, QStringLiteral("appSettingsTrackingSwitch"),
                           tracking == Tracking::Status::Authorized);
    // A restriction is the device's, not the person's choice to change here.
    m_tracking->setEnabled(tracking != Tracking::Status::Restricted);
    // The group is wrapped in an inset row so its rounded frame stands kSideMargin from each edge.
    auto* groupRow = new QHBoxLayout;
    groupRow->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    groupRow->addWidget(group);
    layout->addLayout(groupRow);

    m_notice = label(kNotKept, 13, Font::Weight::Regular, SystemColor::SystemRed, this);
    m_notice->setObjectName(QStringLiteral("appSettingsNotice"));
    m_notice->setWordWrap(true);
    m_notice->setContentsMargins(2 * kSideMargin, 8, 2 * kSideMargin, 0);
    // Hidden until a change fails; choose shows or hides it after every change.
    m_notice->hide();
    layout->addWidget(m_notice);
    layout->addStretch(1);

    connect(m_notifications, &Switch::valueChanged, this, [this](bool on) {
        choose(m_notifications, on, [](bool allowed) {
            // The service is looked up again on each change, and a missing one counts as not kept.
            cloud::PushService* service = pushService();
            return service && service->setAllowedInSettings(allowed);
        });
    });
    connect(m_tracking, &Switch::valueChanged, this, [this](bool on) {
        choose(m_tracking, on, &Tracking::setAuthorizedInSettings);
    });

    // Set before the app state changes, so close and the destructor know there is something to
    // undo.
    m_inFront = true;
    Application::setSystemPageInFront(true);
    show();
    raise();
    // Keys go to the page, not to a text field of the app under it.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

AppSettingsPage::~AppSettingsPage() {
    // A page that goes with its window still gives the app back.
    if (m_inFront)
        Application::setSystemPageInFront(false);
}

void AppSettingsPage::close() {
    if (!m_inFront)
        return;
    m_inFront = false;
    // Clearing the slot lets a later open build a fresh page even while this object still exists.
    if (shown() == this)
        shown() = nullptr;
    dismiss();
    // Returns the app to the latest desktop state, which posts the foreground notifications.
    Application::setSystemPageInFront(false);
}

// Example: turning tracking on when the save returns false puts the switch back off and shows the
// notice; a later successful change hides it again.
void AppSettingsPage::choose(Switch* control, bool on, const std::function<bool(bool on)>& keep) {
    const bool kept = keep(on);
    if (!kept)
        control->setOn(!on);
    m_notice->setVisible(!kept);
}

} // namespace platform::ui
