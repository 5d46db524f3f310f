#pragma once

// The look of one answer option: untouched, picked, the right answer, a wrong pick.
enum class QRVQuestionOptionViewState { normal, highlighted, positive, negative };
