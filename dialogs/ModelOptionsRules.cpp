// Name and element states, the button name sets, pending hides and shows, and residue ranges.
#include "dialogs/ModelOptionsRules.h"

#include <cctype>
#include <cstdio>
#include <unordered_map>

#include "dialogs/MoleculeWalk.h"
#include "model/Atom.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Molecule.h"
#include "model/Residue.h"

namespace {

const char* ElementSymbol(const CAtom* atom) {
    if (atom->m_element < 0 || atom->m_element >= CElementsManager::ELEMENT_COUNT)
        return nullptr;
    return CElementsManager::elements[atom->m_element].m_symbol;
}

// The states of the distinct keys in first-seen order; keys differing only in case are one, as the
// page's list finds its items without regard to case.
class CStateCollector {
public:
    void Add(const char* key, const CAtom* atom) {
        if (!key)
            return;
        bool shown = atom->IsHiddenAfterApply() == 0;
        std::string folded(key);
        for (char& c : folded)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        auto found = m_index.find(folded);
        if (found != m_index.end()) {
            m_states[found->second].shown = m_states[found->second].shown && shown;
            return;
        }
        m_index.emplace(folded, m_states.size());
        m_states.push_back({key, shown});
    }
    std::vector<CNameState> Take() { return std::move(m_states); }

private:
    std::vector<CNameState> m_states;
    std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace

std::vector<CNameState> CModelOptionsRules::AtomNames(const CMolecule* molecule) {
    CStateCollector states;
    ForEachAtom(molecule, [&](const CAtom* atom) { states.Add(atom->m_name, atom); });
    return states.Take();
}

std::vector<CNameState> CModelOptionsRules::Elements(const CMolecule* molecule) {
    CStateCollector states;
    ForEachAtom(molecule, [&](const CAtom* atom) { states.Add(ElementSymbol(atom), atom); });
    return states.Take();
}

bool CModelOptionsRules::HasHiddenHydrogens(const CMolecule* molecule) {
    for (const CNameState& s : Elements(molecule))
        if (s.name == HYDROGEN)
            return !s.shown;
    return false;
}

bool CModelOptionsRules::IsInNameSet(int set, const std::string& name) {
    switch (set) {
    case ALL_NAMES:
        return true;
    case BACKBONE:
        return name == "CA" || name == "C" || name == "N" || name == "O";
    case CA_C_N:
        return name == "CA" || name == "C" || name == "N";
    case CA_ONLY:
        return name == "CA";
    default:
        return false;
    }
}

namespace {
// The removal operations of one kind of name (atom names or element symbols).
struct CRemoval {
    bool (CMolecule::*isRemoved)(const char*) const;
    void (CMolecule::*remove)(const char*);
    void (CMolecule::*restore)(const char*);
};

void Show(CMolecule* molecule, const char* name, bool show, const CRemoval& ops) {
    if (!molecule || !name)
        return;
    bool removed = (molecule->*ops.isRemoved)(name);
    if (show) {
        // A name that is not removed may still have its atoms hidden another way (an atom name by its
        // element, an element by its atom names): removing it first lets the restore show them all.
        if (!removed)
            (molecule->*ops.remove)(name);
        (molecule->*ops.restore)(name);
    } else {
        // After a cancelled removal the name is still in the removed table while its atoms show.
        if (removed)
            (molecule->*ops.restore)(name);
        (molecule->*ops.remove)(name);
    }
}
} // namespace

void CModelOptionsRules::ShowAtomName(CMolecule* molecule, const char* name, bool show) {
    Show(molecule, name, show, {&CMolecule::IsAtomRemoved, &CMolecule::RemoveAtom, &CMolecule::RestoreAtom});
}

void CModelOptionsRules::ShowElement(CMolecule* molecule, const char* symbol, bool show) {
    Show(molecule, symbol, show,
         {&CMolecule::IsElementRemoved, &CMolecule::RemoveAtomByElement, &CMolecule::RestoreAtomByElement});
}

namespace {
// The lowest and highest residue number of the chain, of its shown residues only when asked.
bool NumberRange(const CChain* chain, bool shownOnly, int* lowest, int* highest) {
    bool found = false;
    int lo = 0, hi = 0;
    for (int r = 0; chain && r < chain->CountResidues(); ++r) {
        const CResidue* residue = chain->GetResidue(r);
        if (!residue || (shownOnly && residue->IsHiddenAfterApply()))
            continue;
        if (!found || residue->m_number < lo)
            lo = residue->m_number;
        if (!found || residue->m_number > hi)
            hi = residue->m_number;
        found = true;
    }
    if (found && lowest)
        *lowest = lo;
    if (found && highest)
        *highest = hi;
    return found;
}
} // namespace

bool CModelOptionsRules::ChainNumberRange(const CChain* chain, int* lowest, int* highest) {
    return NumberRange(chain, false, lowest, highest);
}

bool CModelOptionsRules::ShownNumberRange(const CChain* chain, int* first, int* last) {
    return NumberRange(chain, true, first, last);
}

bool CModelOptionsRules::IsValidRange(int first, int last, int lowest, int highest) {
    return lowest <= first && first <= last && last <= highest;
}

std::string CModelOptionsRules::RangeLine(char chainId, int first, int last) {
    char line[96];
    std::snprintf(line, sizeof line, "%c: Residue range from %d to %d", chainId, first, last);
    return line;
}
