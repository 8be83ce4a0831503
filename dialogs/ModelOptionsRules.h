// The rules of the model options dialog without its widgets: which atom names and elements a molecule
// has and whether they are shown, the name sets of the Atoms page buttons, hiding and showing a name or
// an element as a pending change, and the residue-number range of a chain.
#pragma once

#include <string>
#include <vector>

class CChain;
class CMolecule;

// One tick of the Atoms or Elements page: a name (or element symbol) and whether all its atoms are shown.
struct CNameState {
    std::string name;
    bool shown;
};

class CModelOptionsRules {
public:
    // The four name buttons of the Atoms page: the names that stay shown.
    enum NameSet { ALL_NAMES = 0, BACKBONE = 1, CA_C_N = 2, CA_ONLY = 3 };
    // The hydrogen button's element.
    static constexpr const char* HYDROGEN = "H";

    // Distinct atom names in the order the molecule first has them (names differing only in case are
    // one), each shown when every atom of the name is shown once the pending marks settle. The ticks
    // so follow the atoms, whichever page hid them (a name hidden with its element unticks), and a
    // tick clicked on always shows all atoms of its name.
    static std::vector<CNameState> AtomNames(const CMolecule* molecule);
    // Distinct element symbols of the molecule's atoms, shown as above.
    static std::vector<CNameState> Elements(const CMolecule* molecule);
    // Whether the molecule has hydrogen atoms and not all of them are shown: the hydrogen button is then
    // pushed, and pressing it shows them all.
    static bool HasHiddenHydrogens(const CMolecule* molecule);

    static bool IsInNameSet(int set, const std::string& name);

    // Shows or hides (pending) every atom of the name or element. The molecule's name tables are not
    // put back by a cancel, so a name may sit in the removed table while its atoms are shown, or its
    // atoms may be hidden by their element while the name is not removed: the operations are chosen
    // so that the atoms end as asked in every such case.
    static void ShowAtomName(CMolecule* molecule, const char* name, bool show);
    static void ShowElement(CMolecule* molecule, const char* symbol, bool show);

    // The lowest and highest residue number of the chain; false for a chain without residues.
    static bool ChainNumberRange(const CChain* chain, int* lowest, int* highest);
    // The lowest and highest number of the chain's residues that are shown once pending marks settle;
    // false when none is.
    static bool ShownNumberRange(const CChain* chain, int* first, int* last);
    // A range the Residues page accepts: within the chain's numbers and not reversed.
    static bool IsValidRange(int first, int last, int lowest, int highest);
    // The chain's line of the Residues page.
    static std::string RangeLine(char chainId, int first, int last);
};
