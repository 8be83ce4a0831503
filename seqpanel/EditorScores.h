// The fifteen scores the sequence editor can list for rows 0 and 1 of its alignment, by bit number
// of the options' visible-scores mask, and the text of its scores panel.
#pragma once

#include <string>

class CAlignmentStore;

constexpr int EDITOR_SCORE_COUNT = 15;

// The name of score k as the options list it (null out of range).
const char* EditorScoreName(int k);
// Score k of the store's rows 0 and 1.
float EditorScore(const CAlignmentStore& store, int k);
// One line "name:\tvalue\r\n" (value as printf's %g) per score whose bit is set, in bit order.
std::string FormatEditorScores(const CAlignmentStore& store, int mask);
