// What the 3D view reports of the node under the pointer: hovering shows its properties, the right
// button opens the popup menu on it. The application implements it; the view holds the interface only.
#pragma once

class CNode;

class CPickListener {
public:
    virtual ~CPickListener() = default;
    // picked: the atom or residue under the pointer, or null.
    virtual void ShowPickedObjectInfo(CNode* picked) = 0;
    virtual void ShowContextMenu(CNode* picked) = 0;
};
