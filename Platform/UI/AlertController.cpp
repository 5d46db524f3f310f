#include "Platform/UI/AlertController.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>

namespace platform::ui {

namespace {

const Color kPanelColor(QColor(242, 242, 242), QColor(44, 44, 46));
// The room a button's title keeps from each side of its button.
constexpr int kButtonTextMargin = 12;
constexpr int kPanelRadius = 14;
// The least room an alert keeps from the screen's safe area above and below.
constexpr int kAlertScreenMargin = 20;

// A panel with rounded corners behind the alert's contents.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kPanelColor.resolved(this));
        p.drawRoundedRect(rect(), kPanelRadius, kPanelRadius);
    }
    // A tap on the panel but off its buttons (its title, a line) is not a tap outside the sheet.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// The dimmed backdrop; a tap on it (not on a panel) is reported.
class Backdrop : public QWidget {
public:
    std::function<void()> tappedOutside;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 60)); }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()) && tappedOutside)
            tappedOutside();
    }
};

// A panel of buttons without texts has no height for a width; its size hint is its height then.
int panelHeight(const QWidget* panel, int width) {
    const int height = panel->heightForWidth(width);
    return height >= 0 ? height : panel->sizeHint().height();
}

// Contents taller than the room they have: they scroll as the app's other lists do. The part at the panel's
// rounded top (an alert's texts) or bottom (an action sheet's buttons) keeps its indicator inside the
// corners.
class ContentScroller : public ScrollView {
public:
    ContentScroller(QWidget* content, Qt::Edge roundedEdge, QWidget* parent)
        : ScrollView(parent), m_content(content), m_roundedEdge(roundedEdge) {
        content->setParent(viewport());
    }

protected:
    void layoutContent() override {
        const int width = viewport()->width();
        const int height = panelHeight(m_content, width);
        setContentSize(QSizeF(width, height));
        const QPointF offset = contentOffset();
        m_content->setGeometry(-qRound(offset.x()), -qRound(offset.y()), width, height);
    }
    void resizeEvent(QResizeEvent* event) override {
        ScrollView::resizeEvent(event);
        const int top = m_roundedEdge == Qt::TopEdge ? 0 : -kPanelRadius;
        QPainterPath outline;
        outline.addRoundedRect(QRectF(0, top, width(), height() + kPanelRadius), kPanelRadius, kPanelRadius);
        setMask(QRegion(outline.toFillPolygon().toPolygon()));
    }

private:
    QWidget* m_content;
    Qt::Edge m_roundedEdge;
};

QWidget* hairline(QWidget* parent, bool vertical) {
    auto* line = new QWidget(parent);
    setBackgroundColor(line, Color::system(SystemColor::Separator));
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

// A title or message: the text as it stands, never markup, on as many lines as it needs; a run with no break
// opportunity (an address, a token) breaks anywhere rather than running off the panel.
Label* wrappedLabel(const QString& text, const QFont& font, const Color& color, QWidget* parent) {
    auto* label = new Label(text, parent);
    label->setNumberOfLines(0);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

} // namespace

AlertController::AlertController(std::optional<QString> title, std::optional<QString> message, Style style)
    : m_title(std::move(title)), m_message(std::move(message)), m_style(style) {
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void AlertController::addAction(AlertAction action) {
    m_actions.push_back(std::move(action));
}

void AlertController::addTextField(std::function<void(QLineEdit*)> configure) {
    if (m_style == Style::Alert)
        m_fieldSetups.push_back(std::move(configure));
}

QList<QLineEdit*> AlertController::textFields() const {
    QList<QLineEdit*> fields;
    for (const QPointer<QLineEdit>& f : m_fields)
        if (f)
            fields.append(f);
    return fields;
}

void AlertController::tapped(std::size_t index) {
    if (m_tapped || index >= m_actions.size())
        return;
    m_tapped = true;
    dismiss(true, m_actions[index].handler);
}

std::unique_ptr<QWidget> AlertController::loadView() {
    return m_style == Style::Alert ? buildAlert() : buildSheet();
}

std::unique_ptr<QWidget> AlertController::buildAlert() {
    auto root = std::make_unique<Backdrop>();
    root->setObjectName(QStringLiteral("alert"));
    auto* outer = new QVBoxLayout(root.get());
    auto* panel = new Panel(root.get());
    panel->setFixedWidth(270);
    outer->addStretch();
    outer->addWidget(panel, 0, Qt::AlignHCenter);
    outer->addStretch();

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* texts = new QWidget(panel);
    auto* header = new QVBoxLayout(texts);
    header->setContentsMargins(16, 20, 16, 18);
    header->setSpacing(4);
    if (m_title && !m_title->isEmpty())
        header->addWidget(wrappedLabel(*m_title, Font::system(17, Font::Weight::Semibold),
                                       Color::system(SystemColor::Label), texts));
    if (m_message && !m_message->isEmpty())
        header->addWidget(
            wrappedLabel(*m_message, Font::system(13), Color::system(SystemColor::Label), texts));
    for (const auto& setup : m_fieldSetups) {
        auto* field = new TextField(texts);
        field->setFont(Font::system(13));
        field->setMinimumHeight(28);
        if (setup)
            setup(field);
        m_fields.append(field);
        header->addSpacing(8);
        header->addWidget(field);
    }
    layout->addWidget(texts);

    auto makeButton = [this, panel](std::size_t i) {
        const AlertAction& a = m_actions[i];
        auto* b = new QPushButton(a.title.value_or(QString()), panel);
        b->setObjectName(QStringLiteral("alertAction"));
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(44);
        b->setFont(Font::system(17, a.style == AlertAction::Style::Cancel ? Font::Weight::Semibold
                                                                          : Font::Weight::Regular));
        setTextColor(b, Color::system(a.style == AlertAction::Style::Destructive ? SystemColor::SystemRed
                                                                                 : SystemColor::SystemBlue));
        b->setStyleSheet(QStringLiteral("border: none;"));
        connect(b, &QPushButton::clicked, this, [this, i] { tapped(i); });
        return b;
    };
    std::vector<std::size_t> order(m_actions.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Two buttons sit side by side with the cancel one first, when both titles fit half the panel; otherwise,
    // and with more, they stack up with the cancel one last.
    const auto fitsHalf = [this, panel](const AlertAction& a) {
        const QFont font = Font::system(17, a.style == AlertAction::Style::Cancel ? Font::Weight::Semibold
                                                                                  : Font::Weight::Regular);
        return QFontMetrics(font).horizontalAdvance(a.title.value_or(QString())) + 2 * kButtonTextMargin <=
               panel->width() / 2;
    };
    const bool sideBySide =
        m_actions.size() == 2 && std::all_of(m_actions.begin(), m_actions.end(), fitsHalf);
    std::stable_partition(order.begin(), order.end(), [this, sideBySide](std::size_t i) {
        return (m_actions[i].style == AlertAction::Style::Cancel) == sideBySide;
    });
    if (sideBySide) {
        layout->addWidget(hairline(panel, false));
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(makeButton(order[0]), 1);
        row->addWidget(hairline(panel, true));
        row->addWidget(makeButton(order[1]), 1);
        layout->addLayout(row);
    } else {
        for (std::size_t i : order) {
            layout->addWidget(hairline(panel, false));
            layout->addWidget(makeButton(i));
        }
    }
    // Wrapped texts need their height for the panel's width; a centring layout would not ask for it.
    const int full = panelHeight(panel, panel->width());
    // Texts taller than the screen's safe area scroll above the buttons, which stay in reach.
    const Window* w = window();
    const int room = w ? w->height() - int(w->safeAreaInsets().top() + w->safeAreaInsets().bottom()) -
                             2 * kAlertScreenMargin
                       : full;
    if (full > room) {
        layout->removeWidget(texts);
        layout->insertWidget(0, new ContentScroller(texts, Qt::TopEdge, panel), 1);
        panel->setFixedHeight(room);
    } else {
        panel->setFixedHeight(full);
    }
    return root;
}

std::unique_ptr<QWidget> AlertController::buildSheet() {
    auto root = std::make_unique<Backdrop>();
    root->setObjectName(QStringLiteral("actionSheet"));
    const Window* w = window();
    const int top = w ? int(w->safeAreaInsets().top()) : 0;
    const int bottom = w ? int(w->safeAreaInsets().bottom()) : 0;
    auto* outer = new QVBoxLayout(root.get());
    outer->setContentsMargins(8, top + 8, 8, qMax(8, bottom));
    outer->setSpacing(8);
    outer->addStretch();

    auto* main = new Panel(root.get());
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const bool hasHeader = (m_title && !m_title->isEmpty()) || (m_message && !m_message->isEmpty());
    if (hasHeader) {
        auto* header = new QVBoxLayout;
        header->setContentsMargins(16, 14, 16, 14);
        header->setSpacing(4);
        const Color secondary = Color::system(SystemColor::SecondaryLabel);
        if (m_title && !m_title->isEmpty())
            header->addWidget(
                wrappedLabel(*m_title, Font::system(13, Font::Weight::Semibold), secondary, main));
        if (m_message && !m_message->isEmpty())
            header->addWidget(wrappedLabel(*m_message, Font::system(13), secondary, main));
        layout->addLayout(header);
    }
    std::optional<std::size_t> cancel;
    bool first = true;
    auto makeButton = [this](std::size_t i, QWidget* parent) {
        const AlertAction& a = m_actions[i];
        auto* b = new QPushButton(a.title.value_or(QString()), parent);
        b->setObjectName(QStringLiteral("alertAction"));
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(57);
        b->setFont(Font::system(20, a.style == AlertAction::Style::Cancel ? Font::Weight::Semibold
                                                                          : Font::Weight::Regular));
        setTextColor(b, Color::system(a.style == AlertAction::Style::Destructive ? SystemColor::SystemRed
                                                                                 : SystemColor::SystemBlue));
        b->setStyleSheet(QStringLiteral("border: none;"));
        connect(b, &QPushButton::clicked, this, [this, i] { tapped(i); });
        return b;
    };
    // The buttons go under the header, a line before each.
    auto* buttons = new QWidget(main);
    auto* list = new QVBoxLayout(buttons);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].style == AlertAction::Style::Cancel && !cancel) {
            cancel = i;
            continue;
        }
        if (!first)
            list->addWidget(hairline(buttons, false));
        list->addWidget(makeButton(i, buttons));
        first = false;
    }
    if (first) {
        delete buttons;
        buttons = nullptr;
    } else {
        if (hasHeader)
            layout->addWidget(hairline(main, false));
        layout->addWidget(buttons);
    }
    QWidget* cancelPanel = nullptr;
    if (cancel) {
        cancelPanel = new Panel(root.get());
        auto* l = new QVBoxLayout(cancelPanel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(makeButton(*cancel, cancelPanel));
    }
    const int width = (w ? w->width() : 390) - 16;
    if (hasHeader || buttons) {
        const int full = panelHeight(main, width);
        // The room between the status bar and the cancel panel; buttons that do not fit it scroll under the
        // header rather than run off the screen.
        const QMargins margins = outer->contentsMargins();
        const int room = (w ? w->height() : full) - margins.top() - margins.bottom() -
                         (cancelPanel ? panelHeight(cancelPanel, width) + outer->spacing() : 0);
        if (buttons && full > room) {
            layout->removeWidget(buttons);
            layout->addWidget(new ContentScroller(buttons, Qt::BottomEdge, main));
            main->setFixedHeight(room);
        } else {
            main->setFixedHeight(full);
        }
        outer->addWidget(main);
    } else {
        delete main;
    }
    if (cancelPanel)
        outer->addWidget(cancelPanel);
    root->tappedOutside = [this, cancel] {
        if (cancel)
            tapped(*cancel);
    };
    return root;
}

} // namespace platform::ui
