#pragma once

#include "QKKit/Base/QKNibLoading.h"
#include "QKKit/QKProtocol.h"

#include <QString>

#include <memory>

// Making views by their class name. Type-level operations take the view type:
// QKView::newInstance<QRVLineView>().
class QKViewInitializeProtocol : public virtual QKProtocol {
public:
    template <class View> static QString nibFileName() {
        return QString::fromLatin1(View::staticMetaObject.className());
    }
    // The nib's first object when it is of this type, else a plain instance.
    template <class View> static std::unique_ptr<View> newInstance() {
        return qk_loadFromNib<View>(nibFileName<View>());
    }
};
