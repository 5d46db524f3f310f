#pragma once

#include "QKKit/Base/QKViewController.h"

// Stands in the driving-school directory's tab until the directory exists: its title and one line saying
// the directory is not there yet.
class QRVDirectoryPlaceholderViewController : public QKViewController {
    Q_OBJECT
public:
    explicit QRVDirectoryPlaceholderViewController(QObject* parent = nullptr);
    ~QRVDirectoryPlaceholderViewController() override;

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;
};
