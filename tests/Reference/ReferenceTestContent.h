#pragma once

#include "support/TestContentBundle.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// A small content bundle of the test's own (TARVELA_BUNDLE), opened by the shared database manager: tip
// theories with the given titles (no tip-theory file at all when absent), and four law categories stored out
// of their sort order, one of them without laws. The manager starts over on creation and on destruction.
// Make a TestHome first.
class ReferenceTestContent {
public:
    struct Category {
        qint64 catID;
        qint64 sortIndex;
        const char* name;
    };
    struct Law {
        qint64 commonCatID;
        const char* name;
        const char* fineDesc;
    };
    // As stored.
    static const std::vector<Category>& categories();
    static const std::vector<Law>& laws();
    // The category names in sort order, as the tabs should show them.
    static QStringList categoryNamesBySortOrder();
    // The offences of a category, in stored order.
    static QStringList lawNames(qint64 commonCatID);

    explicit ReferenceTestContent(const std::optional<QStringList>& tipTitles = QStringList{"A", "B", "C"});
    ~ReferenceTestContent();
    ReferenceTestContent(const ReferenceTestContent&) = delete;
    ReferenceTestContent& operator=(const ReferenceTestContent&) = delete;

    // The text of the tip with the given title.
    static QString tipContent(const QString& title);

private:
    TestContentBundle m_bundle;
};
