#pragma once

#include "QKKit/Base/QKModelIntegratableProtocol.h"
#include "QKKit/Base/QKViewInitializeProtocol.h"

#include <QWidget>
#include <QtGlobal>

#include <any>

// The base view: content hooks with empty defaults. The owner calls setUpView() after making the view.
class QKView : public QWidget, public QKViewInitializeProtocol, public QKModelIntegratableProtocol {
    Q_OBJECT
public:
    explicit QKView(QWidget* parent = nullptr);
    ~QKView() override;

    virtual void setUpView() {}
    // The base keeps no model.
    std::shared_ptr<QKModelableProtocol> model() const override { return nullptr; }
    void setModel(const std::shared_ptr<QKModelableProtocol>& object) override {}
    virtual void reloadViewContent() {}
    virtual void resetViewContent() {}
    virtual void setUpDataBinding() {}

    // Type-level hook; a view type declares its own to answer differently.
    static qreal viewHeight(const std::any& model) { return 0; }
};
