#pragma once

#include <QString>

namespace platform::ui {

// HTML that came with data is shown by a text browser, whose layout time doubles with each level of tables in
// tables (25 levels in 839 characters kept the app busy for minutes) and whose parser slows with deep nesting
// and huge table grids. These bounds are far above what an article needs and keep any document quick to lay
// out.
struct HtmlBounds {
    int maxLength = 50000;    // characters of the fragment
    int maxNesting = 32;      // elements open inside each other
    int maxListNesting = 8;   // lists and quotes inside each other
    int maxTableParts = 1000; // table, row, cell and caption tags
    int maxSpan = 50;         // a cell's colspan or rowspan
    int maxTableNesting = 4;  // tables inside tables, as the parser builds them
    int maxTableCells = 2000; // rows times columns, over all tables
    int maxShownText = 10000; // characters of the text shown instead of a fragment over the bounds
};

// The fragment when it is within the bounds; otherwise its text without markup, escaped, lines kept, at most
// maxShownText characters: what is over the bounds is shown as text, never laid out. The fragment's text is
// scanned first, so that nothing over the text's bounds is ever parsed; one that passes is parsed (never laid
// out) to see its tables as the browser builds them, implicit ones included.
QString boundedHtml(const QString& html, const HtmlBounds& bounds = {});

} // namespace platform::ui
