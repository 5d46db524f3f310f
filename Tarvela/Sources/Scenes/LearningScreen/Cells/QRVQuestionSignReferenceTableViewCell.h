/*
 * Declares the related-sign row. It holds its sign weakly and reports one fixed height for every
 * model.
 */
#pragma once

#include "CustomUI/Cell/QRVTableViewCell.h"

#include <QtGlobal>

#include <any>
#include <memory>

class QRVLearningImageView;
class QRVSign;

namespace platform::ui {
class Label;
}

// One traffic sign a done question refers to: its picture, number and name.
class QRVQuestionSignReferenceTableViewCell : public QRVTableViewCell {
    Q_OBJECT
public:
    QRVQuestionSignReferenceTableViewCell();
    ~QRVQuestionSignReferenceTableViewCell() override;

    // Outlets.
    QRVLearningImageView* imgImage = nullptr;
    platform::ui::Label* lblSignID = nullptr;
    platform::ui::Label* lblTitle = nullptr;

    // Null once the sign has been freed elsewhere.
    std::shared_ptr<QRVSign> sign() const { return m_sign.lock(); }
    void setSign(const std::shared_ptr<QRVSign>& sign) { m_sign = sign; }

    void reloadCellContent() override;
    void resetCellContent() override {}
    void setUpDataBinding() override {}
    // modelData is ignored; 80 is the row height that the layout in resizeEvent is built around.
    static qreal cellHeight(const std::any& modelData) { return 80; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Weak, so the row never keeps a sign alive.
    std::weak_ptr<QRVSign> m_sign;
};
