// What the display options dialog asks of the application beyond the scene-wide report of applied
// display properties: the same report for one molecule, and reading the display groups of one
// molecule or of the scene back into the main rendering context (which then refreshes the dialog).
#pragma once

class CNode;

class CDisplayOptionsListener {
public:
    virtual ~CDisplayOptionsListener() = default;
    virtual void OnMoleculeDisplayPropertiesChanged(CNode* molecule) = 0;
    virtual void ExtractMoleculeDisplayProperties(CNode* molecule) = 0;
    virtual void ExtractSceneDisplayProperties() = 0;
};
