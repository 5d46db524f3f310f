#pragma once

#include <QObject>
#include <QPointer>

// A delegate held weakly. A delegate that is a QObject (a screen, a cell) is forgotten once it is destroyed;
// any other delegate is a plain pointer its owner keeps valid.
template <class Delegate> class QRVWeakDelegate {
public:
    QRVWeakDelegate() = default;

    Delegate* get() const { return m_isObject && !m_object ? nullptr : m_delegate; }
    void reset(Delegate* delegate) {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject*>(delegate);
        m_isObject = m_object != nullptr;
    }

private:
    Delegate* m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};
