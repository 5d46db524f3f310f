#pragma once

#include "Platform/UI/ViewController.h"
#include "QKKit/Base/QKCommonPresentingSource.h"
#include "QKKit/Base/QKObjectProtocol.h"

// How a screen is to be shown (QKGUIManager reads it) and so how it closes again.
class QKPresentingConfigurationProtocol : public QKObjectProtocol {
public:
    virtual QKCommonPresentingSource presentingSource() const = 0;
    virtual void setPresentingSource(QKCommonPresentingSource presentingSource) = 0;
    // The screen that shows the new one; null when absent. Implementations hold it weakly (QPointer).
    virtual platform::ui::ViewController* fromVC() const = 0;
    virtual void setFromVC(platform::ui::ViewController* fromVC) = 0;
    virtual platform::ui::ModalPresentationStyle modalPresentationStyle() const = 0;
    virtual void setModalPresentationStyle(platform::ui::ModalPresentationStyle style) = 0;
    virtual bool hiddenNavBar() const = 0;
    virtual void setHiddenNavBar(bool hiddenNavBar) = 0;
    virtual bool hidesBarsOnSwipe() const = 0;
    virtual void setHidesBarsOnSwipe(bool hidesBarsOnSwipe) = 0;
};
