#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace platform::ui {

// A section header or footer that the table reuses by its identifier, like cells. The table also uses it to
// show a section's title.
class TableViewHeaderFooterView : public QWidget {
    Q_OBJECT
public:
    explicit TableViewHeaderFooterView(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    QWidget* contentView() const { return m_contentView; }
    // The title label, made on first use.
    QLabel* textLabel();

    virtual void prepareForReuse() {}
    virtual int fittingHeight(int width) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_reuseIdentifier;
    QWidget* m_contentView = nullptr;
    QLabel* m_textLabel = nullptr;
};

} // namespace platform::ui
