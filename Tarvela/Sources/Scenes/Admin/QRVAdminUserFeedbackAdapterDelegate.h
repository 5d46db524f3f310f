#pragma once

#include "CustomUI/Adapter/QKTableViewSelfSizingAdapterDelegate.h"

#include <memory>

class QRVUserFeedback;

// The feedback list's screen, asked by its adapter to delete the feedback of a swiped row.
class QRVAdminUserFeedbackAdapterDelegate : public QKTableViewSelfSizingAdapterDelegate {
public:
    virtual void deleteFeedback(const std::shared_ptr<QRVUserFeedback>& feedback,
                                const platform::ui::IndexPath& indexPath) = 0;
};
