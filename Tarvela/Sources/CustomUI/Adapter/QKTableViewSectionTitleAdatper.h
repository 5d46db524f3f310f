#pragma once

#include "CustomUI/Adapter/QKTableViewSelfSizingAdapter.h"

#include <QStringList>

// A self-sizing adapter that also titles the sections and shows an index bar at the table's edge. The
// screen sets the titles together with its sections, one per section.
class QKTableViewSectionTitleAdatper : public QKTableViewSelfSizingAdapter {
    Q_OBJECT
public:
    using QKTableViewSelfSizingAdapter::QKTableViewSelfSizingAdapter;

    virtual const QStringList& tableViewSectionIndexTitles() const { return m_sectionIndexTitles; }
    virtual void setTableViewSectionIndexTitles(const QStringList& titles) { m_sectionIndexTitles = titles; }
    virtual const QStringList& tableViewSectionTitles() const { return m_sectionTitles; }
    virtual void setTableViewSectionTitles(const QStringList& titles) { m_sectionTitles = titles; }

    QStringList sectionIndexTitles(platform::ui::TableView* tableView) override;
    // No title for a section past the list.
    QString titleForHeader(platform::ui::TableView* tableView, int section) override;

private:
    QStringList m_sectionIndexTitles;
    QStringList m_sectionTitles;
};
