#pragma once

#include "Platform/UI/CollectionViewLayout.h"
#include "QKKit/Base/QKCollectionViewOwner.h"
#include "QKKit/Base/QKViewController.h"

#include <memory>

// The base collection screen. Its view is one collection filling the screen, made while the view loads with
// a flow layout (a screen that places its items freely sets a QKCollectionViewLayout and connects itself as
// its delegate, see QKCollectionViewOwner::connectCollectionView), with the screen as data source and
// delegate; every question is forwarded to a qkcv_ hook.
class QKBaseCollectionViewController : public QKViewController, public QKCollectionViewOwner {
    Q_OBJECT
public:
    explicit QKBaseCollectionViewController(QObject* parent = nullptr);
    ~QKBaseCollectionViewController() override;

protected:
    std::unique_ptr<QWidget> loadView() override;
};
