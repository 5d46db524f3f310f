#pragma once

#include "Platform/UI/Color.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

// An image view: the image scaled to fit inside the view, centred, keeping its proportions; a template
// image is drawn in the tint colour (resolved for the view's light or dark look at every paint).
class QRVLearningImageView : public QWidget {
    Q_OBJECT
public:
    explicit QRVLearningImageView(QWidget* parent = nullptr);
    ~QRVLearningImageView() override;

    const QPixmap& image() const { return m_image; }
    void setImage(const QPixmap& image);
    // An icon by its name (QRVLearningIcon); the name is kept for whoever asks which icon is shown.
    void setImageNamed(const QString& name);
    const QString& imageName() const { return m_imageName; }
    const std::optional<platform::ui::Color>& tintColor() const { return m_tint; }
    void setTintColor(const std::optional<platform::ui::Color>& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    QString m_imageName;
    std::optional<platform::ui::Color> m_tint;
};
