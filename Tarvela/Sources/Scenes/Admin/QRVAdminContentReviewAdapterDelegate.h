#pragma once

#include "CustomUI/Adapter/QKTableViewSelfSizingAdapterDelegate.h"
#include "Platform/UI/IndexPath.h"

// What a moderation list does with the row actions of QRVAdminContentReviewTableViewAdapter, given the
// swiped row.
class QRVAdminContentReviewAdapterDelegate : public QKTableViewSelfSizingAdapterDelegate {
public:
    virtual void enableContent(const platform::ui::IndexPath& indexPath) = 0;
    virtual void rejectContent(const platform::ui::IndexPath& indexPath) = 0;
    virtual void disableContent(const platform::ui::IndexPath& indexPath) = 0;
};
