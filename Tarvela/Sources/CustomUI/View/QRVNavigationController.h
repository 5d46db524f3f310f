#pragma once

#include "QKKit/Base/QKNavigationController.h"

// The navigation container the program's scenes are placed in.
class QRVNavigationController : public QKNavigationController {
    Q_OBJECT
public:
    explicit QRVNavigationController(std::unique_ptr<platform::ui::ViewController> root = nullptr,
                                     QObject* parent = nullptr);
    ~QRVNavigationController() override;
};
