/*
 * Implements the base screen. Each life-cycle override calls the platform superclass first, then
 * runs the set-up hooks and updates the loaded and appearing flags. Keyboard observation is held
 * as tokens in m_keyboardTokens. Each notification goes to a private handler that reads the
 * end-frame size and the animation duration from the user info. Either value may be absent, and
 * both are passed on to the public hooks.
 */
#include "QKKit/Base/QKViewController.h"

#include "Platform/UI/Keyboard.h"

#include <QRectF>
#include <QVariant>

namespace {

// The end frame is accepted as QRectF or QRect, and only its size is kept. For example, a QRect of
// 0,0 390x300 yields QSizeF(390, 300). A missing key gives an invalid QVariant, which falls to the
// default and yields nothing.
std::optional<QSizeF> keyboardSize(const platform::Notification& notification) {
    const QVariant frame = notification.userInfo.value(platform::ui::Keyboard::FrameEndUserInfoKey);
    switch (frame.typeId()) {
    case QMetaType::QRectF:
        return frame.toRectF().size();
    case QMetaType::QRect:
        return QSizeF(frame.toRect().size());
    default:
        return std::nullopt;
    }
}

std::optional<double> keyboardDuration(const platform::Notification& notification) {
    const QVariant duration =
        notification.userInfo.value(platform::ui::Keyboard::AnimationDurationUserInfoKey);
    switch (duration.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return duration.toDouble();
    default:
        return std::nullopt;
    }
}

} // namespace

QKViewController::QKViewController(QObject* parent) : platform::ui::ViewController(parent) {}

QKViewController::~QKViewController() = default;

std::shared_ptr<QKModelableProtocol> QKViewController::model() const {
    return nullptr;
}

void QKViewController::setModel(const std::shared_ptr<QKModelableProtocol>&) {}

platform::ui::Storyboard QKViewController::qk_storyboard() {
    return platform::ui::Storyboard::named({});
}

QString QKViewController::qk_newInstanceIdentify() {
    // staticMetaObject here is QKViewController's own, and this static is not virtual. A subclass
    // that does not redeclare it gets the base class name.
    return QString::fromLatin1(staticMetaObject.className());
}

void QKViewController::forceHideKeyboard() {
    endEditing();
}

void QKViewController::registerKeyboardNotification() {
    using platform::ui::Keyboard;
    unregisterKeyboardNotification(); // registering twice must not deliver twice
    auto& center = platform::NotificationCenter::defaultCenter();
    // Member-function pointers let one loop register all four notifications. Each lambda captures
    // a raw this, and the tokens that end the observations live in this object.
    const std::pair<QString, void (QKViewController::*)(const platform::Notification&)> observers[] = {
        {Keyboard::WillShowNotification, &QKViewController::keyboardWillShow},
        {Keyboard::DidShowNotification, &QKViewController::keyboardDidShow},
        {Keyboard::WillHideNotification, &QKViewController::keyboardWillHide},
        {Keyboard::DidHideNotification, &QKViewController::keyboardDidHide},
    };
    // The init-capture copies the structured binding, which a lambda cannot capture directly
    // before C++20.
    for (const auto& [name, observer] : observers)
        m_keyboardTokens.push_back(
            center.addObserver(name, nullptr, [this, observer = observer](const platform::Notification& n) {
                (this->*observer)(n);
            }));
}

void QKViewController::unregisterKeyboardNotification() {
    // Dropping the tokens ends the observations. With no tokens held, this does nothing.
    m_keyboardTokens.clear();
}

void QKViewController::viewDidLoad() {
    platform::ui::ViewController::viewDidLoad();
    setUpInstancesOnViewDidLoad();
    setUpUIOnViewDidLoad();
    // This runs after both set-up hooks, so a colour chosen here replaces any background set in
    // setUpUIOnViewDidLoad.
    if (std::optional<platform::ui::Color> color = defaultBackgroundColor())
        platform::ui::setBackgroundColor(view(), *color);
    // The flag is set last, so the hooks above still read false.
    m_isViewDidLoad = true;
}

void QKViewController::viewWillAppear(bool animated) {
    platform::ui::ViewController::viewWillAppear(animated);
    setUpHeaderFooterBarsStatus();
    setUpUIOnViewWillAppear();
}

void QKViewController::viewDidAppear(bool animated) {
    platform::ui::ViewController::viewDidAppear(animated);
    m_isViewAppearing = true;
}

void QKViewController::viewWillDisappear(bool animated) {
    platform::ui::ViewController::viewWillDisappear(animated);
    // The flag is cleared at will-disappear, not did-disappear, so it is already false during the
    // disappearing transition.
    m_isViewAppearing = false;
}

void QKViewController::keyboardWillShow(const platform::Notification& notification) {
    // Each handler forwards both values unchanged, so the hooks must cope with either one being
    // absent.
    keyboardWillShowWithSize(keyboardSize(notification), keyboardDuration(notification));
}

void QKViewController::keyboardDidShow(const platform::Notification& notification) {
    keyboardDidShowWithSize(keyboardSize(notification), keyboardDuration(notification));
}

void QKViewController::keyboardWillHide(const platform::Notification& notification) {
    keyboardWillHideWithSize(keyboardSize(notification), keyboardDuration(notification));
}

void QKViewController::keyboardDidHide(const platform::Notification& notification) {
    keyboardDidHideWithSize(keyboardSize(notification), keyboardDuration(notification));
}
