#pragma once

// The setting a question page is shown in. Only the question cell's number line (and the quick picker's)
// changes with it.
enum class QRVQuestionViewMode { learning, exam, examReview };
