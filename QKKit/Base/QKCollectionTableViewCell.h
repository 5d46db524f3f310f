#pragma once

#include "QKKit/Base/QKCollectionViewOwner.h"
#include "QKKit/Base/QKTableViewCell.h"

// A table row that hosts a collection (a carousel row). The subclass builds the collection in its
// constructor, adds it to contentView() and calls connectCollectionView(); the questions of the collection
// and of its layout go to the qkcv_ hooks.
class QKCollectionTableViewCell : public QKTableViewCell, public QKCollectionViewOwner {
    Q_OBJECT
public:
    explicit QKCollectionTableViewCell(Style style = Style::Default, const QString& reuseIdentifier = {},
                                       QWidget* parent = nullptr);
    ~QKCollectionTableViewCell() override;
};
