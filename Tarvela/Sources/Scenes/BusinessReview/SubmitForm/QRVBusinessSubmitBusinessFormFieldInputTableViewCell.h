#pragma once

#include "Data/QRVTextLimits.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRVTextRoomLabel;

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// One row of the listing submission form. Each kind of row fills only the parts it needs; the form reads and
// writes them.
class QRVBusinessSubmitBusinessFormFieldInputTableViewCell : public platform::ui::TableViewCell {
    Q_OBJECT
public:
    explicit QRVBusinessSubmitBusinessFormFieldInputTableViewCell(const QString& reuseIdentifier);
    ~QRVBusinessSubmitBusinessFormFieldInputTableViewCell() override;

    QPointer<QLineEdit> txfInput;
    QPointer<QPlainTextEdit> txvInput;
    QPointer<QLabel> imgImage;
    QPointer<platform::ui::Label> lblTitle;
    // The picker button of the row, for the rows that open one.
    QPointer<platform::ui::Button> btnAction;
    // Under a text input with a limit: the room its text has left.
    QPointer<QRVTextRoomLabel> lblTextRoom;

    // A caption over the row's input.
    void addCaption(const QString& text);
    QLineEdit* addTextField(const QString& placeholder);
    QPlainTextEdit* addTextView(const QString& placeholder);
    // The room left under the service's limit, under the row's text input (added before).
    QRVTextRoomLabel* addTextRoom(QRVTextLimit limit);
    // A picture with a button over it, width and height in points; a square one is drawn round.
    QLabel* addImage(int width, int height);
    // A value the person picks from a list, shown as a title with a chevron.
    platform::ui::Label* addPickerTitle();

protected:
    // A button holding a title and a subtitle, added to the row.
    platform::ui::Button* addPickerButton(platform::ui::Label*& title, platform::ui::Label*& subtitle);
};
