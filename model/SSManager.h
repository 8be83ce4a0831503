// Secondary-structure axes: the end points of every amino-acid residue's piece of the smoothed
// chain axis.
#pragma once

class CMolecule;

class CSSManager {
public:
    CSSManager() = delete;
    static void CalculateAxes(CMolecule* molecule);
};
