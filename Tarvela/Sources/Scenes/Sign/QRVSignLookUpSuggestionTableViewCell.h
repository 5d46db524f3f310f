#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <any>

class QWidget;

namespace platform::ui {
class Label;
}

// A button-like row a question page can show under a question; tapping it opens the sign browser with that
// question. Its caption is part of its layout.
class QRVSignLookUpSuggestionTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVSignLookUpSuggestionTableViewCell();
    ~QRVSignLookUpSuggestionTableViewCell() override;

    QWidget* viewButtonContainer = nullptr;
    platform::ui::Label* lblTitle = nullptr;

    // The same for any model.
    static qreal cellHeight(const std::any& modelData);
};
