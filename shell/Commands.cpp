// The command table, the accelerator keys and the update rules of menu, toolbar and popup items.
#include "shell/Commands.h"

using namespace ZentrioCommands;

// The table is built on the first call and lives for the whole program, so FindCommand can return
// pointers into it. A null text marks a toolbar-only command, and a null prompt means no
// status-bar text.
const std::vector<CCommandInfo>& GetCommandTable() {
    static const std::vector<CCommandInfo> table = {
        {ID_FILE_OPEN, "&Open", "Open an existing document\nOpen"},
        {ID_FILE_ADD, "&Add", "Add an existing document\nAdd"},
        {ID_FILE_LOAD_FROM_PDB, "Load from &PDB", "Load or add structure from PDB server"},
        {ID_FILE_OPEN_NMR, "Open &NMR", "Open NMR"},
        {ID_FILE_ALIGN_CE, "Align &2 3D by CE", "Align two sequences by CE"},
        {ID_FILE_ALIGN_PELAGOR, "Align 2 &3D by pelagor", nullptr},
        {ID_FILE_EDIT_ALIGNMENT, "Edit a&lignment", nullptr},
        {ID_FILE_MARLIND, "&Marlind", "Request marlind"},
        {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit"},
        {ID_DETAIL_VERY_LOW, "Very Low", "Very low detail level"},
        {ID_DETAIL_LOW, "Low", "Low detail level"},
        {ID_DETAIL_NORMAL, "Normal", "Normal detail level"},
        {ID_DETAIL_HIGH, "High", "High detail level"},
        {ID_DETAIL_VERY_HIGH, "Very high", "Very high detail level"},
        {ID_VIEW_SPIN, "Spin", "Spin model"},
        {ID_SET_SPIN_DELAY, "Set delay", "Set spin delay"},
        {ID_VIEW_DISPLAY, "Di&splay", "Display options"},
        {ID_VIEW_LIGHT_OPTIONS, "&Light options", "Light options"},
        {ID_VIEW_COLORS, "&Colors", "Color options"},
        {ID_VIEW_MODEL_OPTIONS, "&Model options", "Model options"},
        {ID_VIEW_OPTIONS, "&Options", "Options"},
        {ID_VIEW_FULLSCREEN, "&Fullscreen", "Fullscreen mode"},
        {ID_VIEW_SAVE_BITMAP, "Save scene to &Bitmap", "Save to image"},
        {ID_WINDOW_TREE, "&Tree dialog", "Tree model dialog"},
        {ID_WINDOW_SEQUENCE_VIEWER, "&Sequence viewer", "Sequence viewer"},
        {ID_WINDOW_SEQUENCE_EDITOR, "Se&quence editor", "Sequence editor"},
        {ID_WINDOW_MATRIX_VIEWER, "&Matrix viewer", "Matrix viewer"},
        {ID_WINDOW_VIEW_PDB, "&View PDB file", "View PDB file"},
        {ID_SETTINGS_NETWORK, "&Network settings", "Network settings"},
        {ID_HELP, "&Help", "Zentrio help"},
        {ID_APP_ABOUT, "&About", "Display program information, version number and copyright\nAbout"},
        {ID_RESET_MODEL_POSITION, nullptr, "Reset model position"},
        {ID_FIT_TO_WINDOW, nullptr, "Fit to window"},
        {ID_ROTATION_CENTER_MODE, nullptr, "Select rotation center mode"},
        {ID_RESET_ROTATION_CENTER, nullptr, "Reset rotation center"},
        {ID_TRANSFORMATION_MODE, nullptr, "Transformation mode"},
        {ID_SELECTION_MODE, nullptr, "Selection mode on/off"},
        {ID_SELECTION_NORMAL, nullptr, "Normal selection mode"},
        {ID_SELECTION_OR, nullptr, "OR selection mode"},
        {ID_SELECTION_XOR, nullptr, "XOR selection mode"},
        {ID_INVERSE_SELECTION, nullptr, "Inverse selection"},
        {ID_SELECT_ALL, nullptr, "Select all"},
        {ID_DESELECT_ALL, nullptr, "Deselect all"},
    };
    return table;
}

// This is a linear scan where the first entry with the id wins. Ids absent from the table, such as
// ID_FILE_SAVE, ID_FILE_PRINT or the MRU range, give null.
const CCommandInfo* FindCommand(int id) {
    for (const CCommandInfo& info : GetCommandTable())
        if (info.id == id)
            return &info;
    return nullptr;
}

// SEPARATOR is 0, so no command id may be 0, or it would be read as a group break.
const std::vector<int>& GetToolbarCommands() {
    static const std::vector<int> buttons = {
        ID_VIEW_DISPLAY, ID_VIEW_LIGHT_OPTIONS, ID_VIEW_COLORS, SEPARATOR, ID_VIEW_FULLSCREEN,
        ID_RESET_MODEL_POSITION, ID_FIT_TO_WINDOW, ID_ROTATION_CENTER_MODE, ID_RESET_ROTATION_CENTER, SEPARATOR,
        ID_TRANSFORMATION_MODE, SEPARATOR, ID_SELECTION_MODE, ID_SELECTION_NORMAL, ID_SELECTION_OR, ID_SELECTION_XOR,
        ID_INVERSE_SELECTION, ID_SELECT_ALL, ID_DESELECT_ALL, SEPARATOR, ID_VIEW_MODEL_OPTIONS, ID_VIEW_OPTIONS,
        SEPARATOR, ID_WINDOW_TREE, SEPARATOR, ID_WINDOW_SEQUENCE_VIEWER, ID_WINDOW_SEQUENCE_EDITOR,
        ID_WINDOW_MATRIX_VIEWER, SEPARATOR, ID_VIEW_SAVE_BITMAP, SEPARATOR, ID_HELP};
    return buttons;
}

// The save, print and pane keys send commands that have no command-table entry. Their texts
// therefore come from FindCommand as null.
const std::vector<CAccelerator>& GetAcceleratorTable() {
    static const std::vector<CAccelerator> keys = {
        {"Ctrl+O", ID_FILE_OPEN}, {"Ctrl+S", ID_FILE_SAVE},  {"Ctrl+P", ID_FILE_PRINT},
        {"F6", ID_NEXT_PANE},     {"Shift+F6", ID_PREV_PANE}, {"F12", ID_VIEW_FULLSCREEN}};
    return keys;
}

// Most molecule commands need only a loaded molecule. Mode commands add their flag as the checked
// state.
CCommandUI GetCommandUI(int id, const CCommandState& s) {
    switch (id) {
    case ID_VIEW_DISPLAY: case ID_VIEW_LIGHT_OPTIONS: case ID_VIEW_COLORS: case ID_RESET_MODEL_POSITION:
    case ID_FIT_TO_WINDOW: case ID_RESET_ROTATION_CENTER: case ID_INVERSE_SELECTION: case ID_VIEW_MODEL_OPTIONS:
    case ID_VIEW_OPTIONS: case ID_WINDOW_TREE: case ID_WINDOW_SEQUENCE_VIEWER: case ID_WINDOW_MATRIX_VIEWER:
    case ID_SET_SPIN_DELAY: case ID_VIEW_SAVE_BITMAP: case ID_WINDOW_VIEW_PDB:
        return {s.loaded, false};
    case ID_ROTATION_CENTER_MODE:
        return {s.loaded, s.rotationCenterMode};
    case ID_TRANSFORMATION_MODE:
        return {s.loaded, s.transformationMode};
    case ID_SELECTION_MODE:
        return {s.loaded, s.selectionMode};
    case ID_SELECTION_NORMAL:
        // The three selection operations act as a radio group. They are enabled only in selection
        // mode, and only the one matching selectionOperation is checked: 0 normal, 1 OR, 2 XOR.
        // For example, selection mode with operation 1 checks OR alone.
        return {s.loaded && s.selectionMode, s.selectionMode && s.selectionOperation == 0};
    case ID_SELECTION_OR:
        return {s.loaded && s.selectionMode, s.selectionMode && s.selectionOperation == 1};
    case ID_SELECTION_XOR:
        return {s.loaded && s.selectionMode, s.selectionMode && s.selectionOperation == 2};
    case ID_DETAIL_VERY_LOW:
        // Detail levels are matched exactly. The default 15 checks Normal, and a level such as 10
        // checks no detail item at all.
        return {s.loaded, s.detailLevel == 2};
    case ID_DETAIL_LOW:
        return {s.loaded, s.detailLevel == 5};
    case ID_DETAIL_NORMAL:
        return {s.loaded, s.detailLevel == 15};
    case ID_DETAIL_HIGH:
        return {s.loaded, s.detailLevel == 25};
    case ID_DETAIL_VERY_HIGH:
        return {s.loaded, s.detailLevel == 40};
    case ID_VIEW_SPIN:
        return {s.loaded, s.spin};
    case ID_VIEW_FULLSCREEN:
        return {s.loaded, s.fullScreen};
    case ID_SELECT_ALL:
        // Select all needs something still unselected, and Deselect all needs at least a partial
        // selection. Both also need a document and a loaded molecule.
        return {s.hasDocument && s.loaded && !s.allSelected, false};
    case ID_DESELECT_ALL:
        return {s.hasDocument && s.loaded && (s.allSelected || s.partiallySelected), false};
    case ID_WINDOW_SEQUENCE_EDITOR:
        // The sequence editor depends on a loaded alignment, not on a loaded molecule.
        return {s.alignmentLoaded, false};
    default:
        // Ids with no case, such as the File commands, Network settings, Help and Exit, are always
        // enabled and never checked.
        return {true, false};
    }
}

void UpdatePopupStates(bool hasDocument, bool allSelected, bool partiallySelected, const CPopupNodeState& node,
                       bool enabled[10]) {
    // Without a document nothing is written, so all ten flags keep their values from the previous
    // popup.
    if (!hasDocument)
        return;
    enabled[0] = !allSelected;                    // Select all
    enabled[1] = allSelected || partiallySelected; // Deselect all
    // Items 2..5 select atom .. structure, 6..9 deselect them.
    if (node.kind == CPopupNodeState::NONE) {
        // With no picked node, all eight per-level items are disabled. Items 0 and 1 still follow
        // the whole selection.
        for (int i = 2; i < 10; ++i)
            enabled[i] = false;
        return;
    }
    // For levels 1 residue, 2 chain and 3 molecule, a selected level can only be deselected. An
    // unselected level can be selected, and also deselected when it is partly selected. For
    // example, a partly selected chain (level 2) enables both items 4 and 8.
    auto pair = [&](int level) {
        if (node.selected[level]) {
            enabled[2 + level] = false;
            enabled[6 + level] = true;
        } else {
            enabled[2 + level] = true;
            enabled[6 + level] = node.partial[level];
        }
    };
    // An atom has no partial state, so its Select and Deselect items are simply each other's
    // opposite.
    if (node.kind == CPopupNodeState::ATOM) {
        enabled[2] = !node.selected[0];
        enabled[6] = node.selected[0];
        pair(1), pair(2), pair(3);
    } else if (node.kind == CPopupNodeState::RESIDUE) {
        pair(1), pair(2), pair(3);
    }
}
