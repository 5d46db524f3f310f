#pragma once

#include "QKKit/Base/QKBaseCollectionViewController.h"

// The program's collection screen base: the layer between the kit's collection screen and the program's
// collection screens.
class QRVBaseCollectionViewController : public QKBaseCollectionViewController {
    Q_OBJECT
public:
    explicit QRVBaseCollectionViewController(QObject* parent = nullptr);
    ~QRVBaseCollectionViewController() override;
};
