#pragma once

#include "QKKit/Base/QKTableViewCell.h"

namespace platform::ui {
class Label;
}

// The exam's rules text in the exam intro, as many lines as it needs.
class QRVExamTakingIntroDescriptionTableViewCell : public QKTableViewCell {
    Q_OBJECT
public:
    explicit QRVExamTakingIntroDescriptionTableViewCell(Style style = Style::Default,
                                                        const QString& reuseIdentifier = {},
                                                        QWidget* parent = nullptr);
    ~QRVExamTakingIntroDescriptionTableViewCell() override;

    platform::ui::Label* lblContent() const { return m_lblContent; }

private:
    platform::ui::Label* m_lblContent = nullptr;
};
