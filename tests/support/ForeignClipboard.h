#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

// What another program leaves on the clipboard, as the app reads it: rich text (HTML beside its plain text),
// or the data of an owner that has gone away, which answers no format and no data.
namespace foreign_clipboard {

class OwnerGone : public QMimeData {
public:
    QStringList formats() const override { return {}; }
    bool hasFormat(const QString&) const override { return false; }

protected:
    QVariant retrieveData(const QString&, QMetaType) const override { return {}; }
};

inline void putRichText(const QString& html, const QString& plain) {
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(plain);
    QGuiApplication::clipboard()->setMimeData(data);
}

inline void putOwnerGone() {
    QGuiApplication::clipboard()->setMimeData(new OwnerGone);
}

} // namespace foreign_clipboard
