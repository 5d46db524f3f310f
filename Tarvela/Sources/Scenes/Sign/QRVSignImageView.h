#pragma once

#include <QPixmap>
#include <QWidget>

// The image view of the sign screens: draws its picture scaled to fit its bounds, keeping the picture's
// proportions, centred. Given a width, it asks for the height that shows the whole picture at that width.
class QRVSignImageView : public QWidget {
    Q_OBJECT
public:
    explicit QRVSignImageView(QWidget* parent = nullptr);

    const QPixmap& image() const { return m_image; }
    // A null pixmap clears the view.
    void setImage(const QPixmap& image);

    bool hasHeightForWidth() const override { return !m_image.isNull(); }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF imageSizeInPoints() const;

    QPixmap m_image;
};
