#pragma once

#include "Platform/UI/ViewController.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;

namespace platform::ui {

// One button of an alert or action sheet. A title may be absent (an empty button that keeps its place).
struct AlertAction {
    enum class Style { Default, Cancel, Destructive };

    std::optional<QString> title;
    Style style = Style::Default;
    std::function<void()> handler;
};

// An alert (a box in the middle) or an action sheet (buttons at the bottom), presented over the screen that
// presents it. Tapping a button dismisses the controller, then runs the button's handler. In an action sheet
// the cancel button sits apart at the bottom, and tapping outside the sheet taps it.
class AlertController : public ViewController {
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };

    AlertController(std::optional<QString> title, std::optional<QString> message, Style style);

    std::optional<QString> alertTitle() const { return m_title; }
    std::optional<QString> message() const { return m_message; }
    Style preferredStyle() const { return m_style; }

    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return m_actions; }
    // Alerts only; the configure function sets the field up (placeholder, text).
    void addTextField(std::function<void(QLineEdit*)> configure = {});
    QList<QLineEdit*> textFields() const;

protected:
    std::unique_ptr<QWidget> loadView() override;

private:
    void tapped(std::size_t index);
    std::unique_ptr<QWidget> buildAlert();
    std::unique_ptr<QWidget> buildSheet();

    std::optional<QString> m_title;
    std::optional<QString> m_message;
    Style m_style;
    std::vector<AlertAction> m_actions;
    std::vector<std::function<void(QLineEdit*)>> m_fieldSetups;
    QList<QPointer<QLineEdit>> m_fields;
    bool m_tapped = false;
};

} // namespace platform::ui
