#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QtGlobal>

#include <any>

namespace platform::ui {
class Label;
}

// The fixed heading above the signs a done question refers to.
class QRVQuestionSignReferenceTitleTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVQuestionSignReferenceTitleTableViewCell();
    ~QRVQuestionSignReferenceTitleTableViewCell() override;

    static qreal cellHeight(const std::any& modelData) { return 31; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::ui::Label* m_lblTitle = nullptr;
};
