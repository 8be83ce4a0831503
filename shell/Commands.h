// The command table of the main menu, toolbar and popup menu (identifiers, texts, prompts), the main
// window's accelerator keys, and the rules that decide whether a command is enabled and checked in a
// given program state.
#pragma once

#include <vector>

namespace ZentrioCommands {
enum : int {
    ID_FILE_OPEN = 57601,
    ID_FILE_ADD = 32775,
    ID_FILE_LOAD_FROM_PDB = 32839,
    ID_FILE_OPEN_NMR = 32838,
    ID_FILE_ALIGN_CE = 32776,
    ID_FILE_ALIGN_PELAGOR = 32842,
    ID_FILE_EDIT_ALIGNMENT = 32845,
    ID_FILE_MARLIND = 32788,
    ID_FILE_MRU_FIRST = 57616,
    ID_FILE_MRU_LAST = 57631,
    ID_APP_EXIT = 62001,
    ID_DETAIL_VERY_LOW = 32789,
    ID_DETAIL_LOW = 32790,
    ID_DETAIL_NORMAL = 32791,
    ID_DETAIL_HIGH = 32792,
    ID_DETAIL_VERY_HIGH = 32793,
    ID_VIEW_SPIN = 32892,
    ID_SET_SPIN_DELAY = 32811,
    ID_VIEW_DISPLAY = 32795,
    ID_VIEW_LIGHT_OPTIONS = 32796,
    ID_VIEW_COLORS = 32797,
    ID_VIEW_MODEL_OPTIONS = 32805,
    ID_VIEW_OPTIONS = 32806,
    ID_VIEW_FULLSCREEN = 32824,
    ID_VIEW_SAVE_BITMAP = 32826,
    ID_WINDOW_TREE = 32807,
    ID_WINDOW_SEQUENCE_VIEWER = 32808,
    ID_WINDOW_SEQUENCE_EDITOR = 32809,
    ID_WINDOW_MATRIX_VIEWER = 54000,
    ID_WINDOW_VIEW_PDB = 32836,
    ID_SETTINGS_NETWORK = 32890,
    ID_HELP = 57670,
    ID_APP_ABOUT = 62000,
    ID_RESET_MODEL_POSITION = 32798,
    ID_FIT_TO_WINDOW = 32771,
    ID_ROTATION_CENTER_MODE = 32799,
    ID_RESET_ROTATION_CENTER = 32800,
    ID_TRANSFORMATION_MODE = 32832,
    ID_SELECTION_MODE = 32801,
    ID_SELECTION_NORMAL = 32802,
    ID_SELECTION_OR = 32781,
    ID_SELECTION_XOR = 32803,
    ID_INVERSE_SELECTION = 32804,
    ID_SELECT_ALL = 32773,
    ID_DESELECT_ALL = 32774,
    // The document's save (Ctrl+S), which writes nothing.
    ID_FILE_SAVE = 57603,
    // The view's print commands (Ctrl+P prints with the print dialog).
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
    // The splitter's pane switching (F6, Shift+F6): the keyboard focus to the next or previous pane.
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    // Popup menu 155.
    ID_POPUP_SELECT_ALL = 61470,
    ID_POPUP_DESELECT_ALL = 61471,
    ID_POPUP_SELECT_ATOM = 61472,
    ID_POPUP_SELECT_RESIDUE = 61473,
    ID_POPUP_SELECT_CHAIN = 61474,
    ID_POPUP_SELECT_STRUCTURE = 61475,
    ID_POPUP_DESELECT_ATOM = 61476,
    ID_POPUP_DESELECT_RESIDUE = 61477,
    ID_POPUP_DESELECT_CHAIN = 61478,
    ID_POPUP_DESELECT_STRUCTURE = 61479,
    ID_SAVED_SELECTIONS = 32829,
    ID_SAVE_SELECTION = 32828,
    SEPARATOR = 0,
};
} // namespace ZentrioCommands

struct CCommandInfo {
    int id;
    const char* text;    // menu text with '&' before the mnemonic; null for toolbar-only commands
    const char* prompt;  // status-bar text, then "\n" and the tooltip where there is one
};

// Every command of the main menu and toolbar, with its texts; null when the id is unknown.
const CCommandInfo* FindCommand(int id);
const std::vector<CCommandInfo>& GetCommandTable();
// Toolbar buttons in order; SEPARATOR between groups.
const std::vector<int>& GetToolbarCommands();

// A key of the main window and the command it gives.
struct CAccelerator {
    const char* key;  // as QKeySequence reads it ("Ctrl+O", "Shift+F6")
    int id;
};
// The main window's accelerator table.
const std::vector<CAccelerator>& GetAcceleratorTable();

// What the update rules read of the program.
struct CCommandState {
    bool hasDocument = true;
    bool loaded = false;            // a molecule is loaded
    bool alignmentLoaded = false;   // the sequence editor holds an alignment
    bool selectionMode = false;
    bool rotationCenterMode = false;
    bool transformationMode = false;
    bool allSelected = false;       // every molecule selected
    bool partiallySelected = false;
    bool spin = false;
    bool fullScreen = false;
    int detailLevel = 15;
    int selectionOperation = 0;
};

struct CCommandUI {
    bool enabled;
    bool checked;
};

// The enable and check rule of a command; commands without a rule are enabled and unchecked.
CCommandUI GetCommandUI(int id, const CCommandState& state);

// Popup item states: the picked node's kind and the selection of it and of its ancestors.
struct CPopupNodeState {
    enum Kind { NONE, ATOM, RESIDUE, OTHER } kind = NONE;
    // selected / partly selected of atom, residue, chain, molecule (index 0..3).
    bool selected[4] = {false, false, false, false};
    bool partial[4] = {false, false, false, false};
};

// Enabled flags of the popup's ten selection items 61470..61479, updated from their previous
// states (which persist between popups).
void UpdatePopupStates(bool hasDocument, bool allSelected, bool partiallySelected, const CPopupNodeState& node,
                       bool enabled[10]);
