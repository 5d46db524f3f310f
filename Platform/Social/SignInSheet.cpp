/*
 * Shows a card over the host window where the person picks one of the provider's stored test
 * accounts, creates a new one from a name and an e-mail, or cancels. The accounts come from
 * SocialLogin::accounts, and new ones from createAccount. Picking, creating, cancelling and
 * destroying the sheet all end in the completion, and it runs at most once, because finish and the
 * destructor each take it out with std::exchange before calling it. The card's width and position
 * are recomputed from the sheet's size at construction and on every resize.
 */
#include "Platform/Social/SignInSheet.h"

#include "Platform/Cloud/Credential.h"
#include "Platform/Social/SocialLogin.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/PlainLabel.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace platform::social {

namespace {
using platform::ui::Font;
// Caps the height of the account list's scroll area, so a long list scrolls instead of pushing the
// form below it off the card.
constexpr int kMaxListHeight = 240;
} // namespace

SignInSheet::SignInSheet(QWidget* host, SocialLogin& service, QString providerID, Completion completion)
    : ServiceOverlay(host, QColor(0, 0, 0, 110)), m_service(service), m_providerID(std::move(providerID)),
      m_completion(std::move(completion)) {
    setObjectName(QStringLiteral("signInSheet"));
    // This flag picks both the title and the create button's background in the style sheet below;
    // every other provider ID gets the other title and the blue background.
    const bool apple = m_providerID == cloud::Credential::appleProviderID;
    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("signInCard"));
    // Set on the card, so the rules reach the card's children by type and by object name; the
    // create and cancel rules depend on the object names given to those buttons further down.
    m_card->setStyleSheet(
        QStringLiteral(
            "#signInCard { background: white; border-radius: 14px; }"
            "QLabel { color: black; }"
            "QLineEdit { border: 1px solid #C8C8CC; border-radius: 8px; padding: 8px; color: black;"
            " background: white; }"
            "QPushButton { border-radius: 8px; padding: 10px; text-align: left; color: black;"
            " background: #F2F2F7; }"
            "#signInCreateButton { background: %1; color: white; text-align: center; }"
            "#signInCreateButton:disabled { background: #C8C8CC; }"
            "#signInCancelButton { background: transparent; color: #007AFF; text-align: center; }")
            .arg(apple ? QStringLiteral("black") : QStringLiteral("#1877F2")));
    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(8);

    auto* title = new platform::ui::PlainLabel(apple ? QStringLiteral("Đăng nhập bằng Apple ID")
                                                     : QStringLiteral("Đăng nhập bằng Facebook"),
                                               m_card);
    title->setObjectName(QStringLiteral("signInTitle"));
    title->setFont(Font::system(17, Font::Weight::Semibold));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* subtitle = new platform::ui::PlainLabel(QStringLiteral("Chọn tài khoản thử để tiếp tục vào “%1”")
                                                      .arg(QGuiApplication::applicationDisplayName()),
                                                  m_card);
    subtitle->setFont(Font::system(13));
    subtitle->setWordWrap(true);
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitle);

    // Read once, at construction. An empty result shows a label instead of the scroll area.
    const auto accounts = m_service.accounts(m_providerID);
    if (accounts.empty()) {
        auto* none = new platform::ui::PlainLabel(QStringLiteral("Chưa có tài khoản thử nào."), m_card);
        none->setFont(Font::system(13));
        none->setAlignment(Qt::AlignCenter);
        layout->addWidget(none);
    } else {
        // Created without a parent; setWidget below hands it to the scroll area.
        auto* list = new QWidget;
        auto* listLayout = new QVBoxLayout(list);
        listLayout->setContentsMargins(0, 0, 0, 0);
        listLayout->setSpacing(6);
        for (const TestAccount& account : accounts) {
            // For example, an account named "An" with no e-mail shows "An", and with an e-mail it
            // shows the name and the address on two lines.
            const QString text = account.email.isEmpty() ? account.name : account.name + '\n' + account.email;
            auto* button = new QPushButton(text, list);
            button->setObjectName(QStringLiteral("signInAccountButton"));
            // Tests use this property to find one account's button.
            button->setProperty("userID", account.userID);
            button->setFont(Font::system(15));
            // The account is captured by value, so the handler keeps its own copy after the local
            // accounts vector is gone.
            connect(button, &QPushButton::clicked, this, [this, account] { finish(account); });
            listLayout->addWidget(button);
        }
        auto* scroll = new QScrollArea(m_card);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(list);
        // The height follows the list's hint plus 2 pixels, up to the cap. A hint of 100 gives
        // 102, and a hint of 400 gives 240.
        scroll->setMaximumHeight(qMin(kMaxListHeight, list->sizeHint().height() + 2));
        // With the minimum equal to the maximum, the layout can neither squeeze nor stretch the
        // list.
        scroll->setMinimumHeight(scroll->maximumHeight());
        layout->addWidget(scroll);
    }

    auto* createTitle = new platform::ui::PlainLabel(QStringLiteral("Hoặc tạo tài khoản thử mới"), m_card);
    createTitle->setFont(Font::system(13, Font::Weight::Semibold));
    layout->addSpacing(4);
    layout->addWidget(createTitle);
    m_name = new platform::ui::TextField(m_card);
    m_name->setObjectName(QStringLiteral("signInNameField"));
    m_name->setPlaceholderText(QStringLiteral("Họ và tên"));
    m_email = new platform::ui::TextField(m_card);
    m_email->setObjectName(QStringLiteral("signInEmailField"));
    m_email->setPlaceholderText(QStringLiteral("Email"));
    m_create = new QPushButton(QStringLiteral("Tạo và tiếp tục"), m_card);
    m_create->setObjectName(QStringLiteral("signInCreateButton"));
    // Stays disabled until the name has a non-blank character, matching createAccount, which
    // refuses a blank name.
    m_create->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Huỷ"), m_card);
    cancel->setObjectName(QStringLiteral("signInCancelButton"));
    // Gives the fields and both buttons the same font and adds them to the layout in this order.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_name, m_email, m_create, cancel}) {
        widget->setFont(Font::system(15));
        layout->addWidget(widget);
    }
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_create->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_create, &QPushButton::clicked, this, &SignInSheet::create);
    connect(cancel, &QPushButton::clicked, this, [this] { finish(std::nullopt); });
    // The card is sized and placed before the sheet is shown, so it first appears in its final
    // position.
    placeCard();
    show();
    raise();
}

// Reports a cancel only if the completion has not yet run and abandon has not cleared it.
SignInSheet::~SignInSheet() {
    if (auto completion = std::exchange(m_completion, nullptr))
        completion(std::nullopt);
}

// When the name is blank or the account cannot be stored, nothing happens and the sheet stays
// open.
void SignInSheet::create() {
    if (auto account = m_service.createAccount(m_providerID, m_name->text(), m_email->text()))
        finish(std::move(account));
}

void SignInSheet::finish(std::optional<TestAccount> account) {
    // The sheet is dismissed before the completion runs. Emptying the completion makes a second
    // click, or the later destructor, call nothing.
    dismiss();
    if (auto completion = std::exchange(m_completion, nullptr))
        completion(std::move(account));
}

void SignInSheet::resizeEvent(QResizeEvent*) {
    placeCard();
}

void SignInSheet::placeCard() {
    // The card spans the sheet less 16 pixels on each side, but is never narrower than 240. A
    // 400-pixel sheet gives a 368-pixel card at x 16; a 200-pixel sheet gives 240 at x -20.
    const int width = qMax(240, this->width() - 32);
    m_card->setFixedWidth(width);
    // The card's height is computed for the fixed width before centring it vertically, and the top
    // never goes above 16.
    m_card->adjustSize();
    m_card->move((this->width() - width) / 2, qMax(16, (height() - m_card->height()) / 2));
}

} // namespace platform::social
