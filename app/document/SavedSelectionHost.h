// What the saved-selection dialogs ask of the application: make a stored selection the whole
// selection, or add it to the current one (the application reports the scene change).
#pragma once

class CSavedSelectionHost {
public:
    virtual ~CSavedSelectionHost() = default;
    virtual void SetSelection(const char* id) = 0;
    virtual void AddSelection(const char* id) = 0;
};
