/*
 * Hands the root screen and parent to the kit's navigation controller, adding nothing.
 */
#include "CustomUI/View/QRVNavigationController.h"

QRVNavigationController::QRVNavigationController(std::unique_ptr<platform::ui::ViewController> root,
                                                 QObject* parent)
    : QKNavigationController(std::move(root), parent) {}

QRVNavigationController::~QRVNavigationController() = default;
