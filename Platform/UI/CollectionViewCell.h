#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform::ui {

class CollectionView;

// A collection item. Subclasses put their widgets in contentView(); the collection view reuses cells by their
// reuse identifier once they scroll away.
class CollectionViewCell : public QWidget {
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // The identifier a registered factory's cells get when they come without one.
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }
    QWidget* contentView() const { return m_contentView; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    virtual void prepareForReuse() {}
    CollectionView* collectionView() const { return m_collectionView; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_reuseIdentifier;
    QWidget* m_contentView = nullptr;
    bool m_highlighted = false;
    QPointer<CollectionView> m_collectionView;
    friend class CollectionView;
};

} // namespace platform::ui
