#pragma once

#include "Platform/Ads/MediaContent.h"

#include <QWidget>

namespace platform::ads {

// Shows a native ad's media: its main picture, fitted inside the view and centred.
class MediaView : public QWidget {
    Q_OBJECT
public:
    explicit MediaView(QWidget* parent = nullptr);

    const MediaContent& mediaContent() const { return m_content; }
    void setMediaContent(const MediaContent& content);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MediaContent m_content;
};

} // namespace platform::ads
