// Molecules: building, interned names, totals, removal from view and display properties.
#include "model/Molecule.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/BondStore.h"
#include "model/CAAtom.h"
#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/Feature.h"
#include "model/HBondManager.h"
#include "model/RelationManager.h"
#include "model/Residue.h"
#include "model/SSManager.h"
#include "model/Sheet.h"

namespace {

// Returns an owning copy of text with its terminator. Text must not be null, because strlen on
// null is undefined, so every caller here checks for null first.
std::unique_ptr<char[]> CopyText(const char* text) {
    std::size_t n = std::strlen(text);
    auto copy = std::make_unique<char[]>(n + 1);
    std::memcpy(copy.get(), text, n + 1);
    return copy;
}

// The first slot of the table holding a string equal to text (empty slots skipped), -1 if none.
int FindName(const CVector_char* table, const char* text) {
    // The lookup is linear and compares content, not pointers, so a name the caller built in its
    // own buffer still finds the interned copy held in the table.
    if (!table || !text)
        return -1;
    for (int i = 0; i < table->Size(); ++i) {
        const char* name = table->Get(i);
        if (name && std::strcmp(name, text) == 0)
            return i;
    }
    return -1;
}

} // namespace

CMolecule::CMolecule()
    : m_chains(std::make_unique<CVector_CNode>(1u)),
      m_turns(std::make_unique<CVector_CFeature>(1u)),
      m_sheets(std::make_unique<CVector_CSheet>(1u)),
      m_helices(std::make_unique<CVector_CFeature>(1u)),
      m_atomNames(std::make_unique<CVector_char>(100u)),
      m_removedAtomNames(std::make_unique<CVector_char>(100u)),
      m_elementNames(std::make_unique<CVector_char>(100u)),
      m_restoredElementNames(std::make_unique<CVector_char>(100u)),
      m_removedElementNames(std::make_unique<CVector_char>(100u)),
      m_residueNames(std::make_unique<CVector_char>(100u)) {
    // The molecule keeps its property record inside itself, so the selection and hide/show code in
    // CNode reads and writes m_record through m_property.
    m_property = &m_record;
    m_record.m_group = CPropertyManager::MOLECULE_SURFACE_GROUP;
    m_record.m_flags |= CPropertyManager::MOLECULE_SURFACE_GROUP;
    // The branch's child list and the chain list are one object, so a chain added with AddChain is
    // also a child for every CNode walk.
    m_children = m_chains.get();
}

CMolecule::~CMolecule() {
    // Chains are deleted first, while m_blocks still exists. Atoms and residues built in the
    // blocks are only destroyed in place there, and their memory goes with the arena after this
    // body ends.
    for (int i = 0; i < m_chains->Size(); ++i)
        delete static_cast<CChain*>(m_chains->Get(i));
    DeleteFeatures();
    // release() hands the list to DeleteLines, whose unique_ptr frees it. Strings made by KeepText
    // stay in the blocks.
    DeleteLines(m_data.release());
}

void CMolecule::DeleteLines(CVector_char* lines) {
    // The list is freed when this returns, after its heap strings have been deleted. A null list
    // does nothing.
    std::unique_ptr<CVector_char> list(lines);
    if (!list)
        return;
    // A list taken out with GetData may come back with strings of both kinds.
    for (int i = 0; i < list->Size(); ++i)
        if (!m_blocks.Owns(list->Get(i)))
            delete[] list->Get(i);
}

void CMolecule::DeleteFeatures() {
    // Each feature is deleted but its pointer stays in its list; the destructor is the one caller.
    // Null slots left by AddHelix and the others are harmless, since deleting null does nothing.
    for (int i = 0; i < m_turns->Size(); ++i)
        delete m_turns->Get(i);
    for (int i = 0; i < m_sheets->Size(); ++i)
        delete m_sheets->Get(i);
    for (int i = 0; i < m_helices->Size(); ++i)
        delete m_helices->Get(i);
}

// --- building --------------------------------------------------------------------------------

void CMolecule::AddChain(CChain* chain) {
    // A null chain is dropped. Features below are added as given, and every loop over them skips
    // null slots.
    if (chain)
        m_chains->Add(chain);
}

void CMolecule::AddHelix(CHelixFeature* helix) { m_helices->Add(helix); }
void CMolecule::AddSheet(CSheet* sheet) { m_sheets->Add(sheet); }
void CMolecule::AddTurn(CTurnFeature* turn) { m_turns->Add(turn); }

void CMolecule::ClearFeatures() {
    // Only the pointers go. Without this call the destructor's DeleteFeatures would delete
    // features the caller has taken back.
    m_turns->RemoveAllElements();
    m_sheets->RemoveAllElements();
    m_helices->RemoveAllElements();
}

char* CMolecule::Intern(CVector_char* table, NameIndex& index, const char* text) {
    // A null text gives null and stores nothing. For example, the first AddAtomName("CA") copies
    // "CA" into m_nameStore, appends that copy to the table and indexes it; a second call returns
    // the same pointer and leaves the table unchanged.
    if (!text)
        return nullptr;
    auto found = index.find(text);
    if (found != index.end())
        return found->second;
    // m_nameStore owns the bytes of every name and is never trimmed, so pointers kept by atoms
    // stay valid even after RemoveAtom takes a name out of its table. Growing the vector moves the
    // unique_ptrs, not the arrays they hold.
    m_nameStore.push_back(CopyText(text));
    char* stored = m_nameStore.back().get();
    table->Add(stored);
    index.emplace(text, stored);
    return stored;
}

char* CMolecule::AddAtomName(const char* text) { return Intern(m_atomNames.get(), m_atomNameIndex, text); }
char* CMolecule::AddElementName(const char* text) {
    return Intern(m_elementNames.get(), m_elementNameIndex, text);
}
char* CMolecule::AddResidueName(const char* text) {
    return Intern(m_residueNames.get(), m_residueNameIndex, text);
}

void CMolecule::SetID(const char* text) {
    if (text)
        m_id = CopyText(text);
}
void CMolecule::SetName(const char* text) {
    if (text)
        m_name = CopyText(text);
}
void CMolecule::SetFileName(const char* text) {
    if (text)
        m_fileName = CopyText(text);
}

void CMolecule::SetData(CVector_char* lines) {
    (void)m_data.release();  // the previous list is freed by whoever replaces it
    m_data.reset(lines);
}

void CMolecule::ReplaceData(CVector_char* lines) {
    // The old list's heap strings are deleted here; strings made by KeepText are left to the
    // blocks.
    DeleteLines(m_data.release());
    m_data.reset(lines);
}

CAtom* CMolecule::NewAtom(int serial, char* name, int element, float x, float y, float z, float value, int flags) {
    CAtom* atom = m_blocks.Make<CAtom>(serial, name, element, x, y, z, value, flags);
    // The mark tells CNode::Dispose to run only the destructor, because the memory belongs to
    // m_blocks and must not be passed to delete.
    atom->m_inBlock = true;
    return atom;
}

CResidue* CMolecule::NewResidue(int number, char* name) {
    CResidue* residue = m_blocks.Make<CResidue>(number, name);
    residue->m_inBlock = true;
    return residue;
}

char* CMolecule::KeepText(const char* text, std::size_t length) {
    // Alignment 1 suffices for chars. Exactly length characters are copied, so text need not be
    // terminated: KeepText("ATOM  12", 4) gives "ATOM". Because these strings live in the blocks,
    // DeleteLines skips them.
    char* copy = static_cast<char*>(m_blocks.Take(length + 1, 1));
    std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

void CMolecule::ExpectAtoms(int atoms) {
    // An atom's share of the blocks: the atom, its record's text (80 columns), a residue for
    // every eight atoms and about one bond with its two list slots.
    const std::size_t perAtom = sizeof(CAtom) + 81 + sizeof(CResidue) / 8 + sizeof(CBond) + 2 * sizeof(CBond*);
    // Zero or a negative count readies nothing. The count is cast to size_t before the multiply,
    // so the product for a large count does not overflow int: 1000 atoms ask for 1000 * perAtom
    // bytes.
    if (atoms > 0)
        m_blocks.Expect(static_cast<std::size_t>(atoms) * perAtom);
}

void CMolecule::init() {
    m_atomCount = 0;
    m_residueCount = 0;
    m_aminoCount = 0;
    // This tracks the first non-null chain, not slot 0, so a null first slot still leaves the box
    // copied from a real chain. With no chains the box keeps its old values and SetCenterAndSize
    // still runs on them.
    bool first = true;
    for (int i = 0; i < CountChains(); ++i) {
        CChain* chain = GetChain(i);
        if (!chain)
            continue;
        chain->Init();
        m_atomCount += chain->CountAtoms();
        m_residueCount += chain->CountResidues();
        m_aminoCount += chain->CountAminos();
        if (first) {
            CopyBox(*chain);
            m_maxCovRadius = chain->m_maxCovRadius;
            m_maxChainAtoms = chain->CountAtoms();
        } else {
            WidenBox(*chain);
            if (chain->m_maxCovRadius > m_maxCovRadius)
                m_maxCovRadius = chain->m_maxCovRadius;
            if (chain->CountAtoms() > m_maxChainAtoms)
                m_maxChainAtoms = chain->CountAtoms();
        }
        first = false;
    }
    SetCenterAndSize();
    m_auxPoint.Set(0.0f, 0.0f, 0.0f);
    m_auxValue = -1.0f;
    // The visible total starts at every atom; RecountVisibleAtoms lowers it once marks are set.
    m_visibleAtoms = m_atomCount;

    // Each feature is initialised only after every chain has run Init and the totals are in.
    for (int i = 0; i < m_turns->Size(); ++i)
        if (CFeature* turn = m_turns->Get(i))
            turn->init(this);
    for (int i = 0; i < m_sheets->Size(); ++i)
        if (CSheet* sheet = m_sheets->Get(i))
            sheet->init(this);
    for (int i = 0; i < m_helices->Size(); ++i)
        if (CFeature* helix = m_helices->Get(i))
            helix->init(this);
    CSSManager::CalculateAxes(this);
    // Sheet directions are set in a second pass, after CalculateAxes has processed the whole
    // molecule.
    for (int i = 0; i < m_sheets->Size(); ++i)
        if (CSheet* sheet = m_sheets->Get(i))
            sheet->initDirection();
}

void CMolecule::CreateRelationList(CRelationManager* builder) {
    std::time_t start = std::time(nullptr);
    // A null builder skips the relations, but the bond count is still halved and the hydrogen
    // bonds are still calculated.
    if (builder)
        builder->CreateRelations(this, -1.0f);
    std::time_t end = std::time(nullptr);
    // The halving happens on every call.
    m_bondCount /= 2;
    // std::time counts whole seconds, so a short run prints 0.
    std::printf("time for compute relations: %ld\n", static_cast<long>(end - start));
    CalculateHBonds();
}

CBondStore* CMolecule::GetBondStore() {
    // The store is made on the first call and shares m_blocks, so its bonds are freed with the
    // molecule.
    if (!m_bondStore)
        m_bondStore = std::make_unique<CBondStore>(m_blocks);
    return m_bondStore.get();
}

void CMolecule::CalculateHBonds() {
    // Each call starts from a fresh empty list. The old list's bonds belong to their atoms, so
    // only the list itself is dropped.
    m_hBonds = std::make_unique<CVector_CBond>();
    CHBondManager::CreateHBonds(this);
}

// --- access ----------------------------------------------------------------------------------

int CMolecule::CountChains() const { return m_chains->Size(); }

CChain* CMolecule::GetChain(int index) const { return static_cast<CChain*>(m_chains->Get(index)); }

CChain* CMolecule::GetChain(char id, int hetero) const {
    // Returns the first chain whose id and hetero flag both match, or null if none does.
    for (int i = 0; i < CountChains(); ++i) {
        CChain* chain = GetChain(i);
        if (chain && chain->m_id == id && chain->m_hetero == hetero)
            return chain;
    }
    return nullptr;
}

std::string CMolecule::GetSelectionInfo() const {
    if (!m_id)
        return "Molecule";
    // LimitInfo cuts the text to SELECTION_INFO_LENGTH characters.
    return LimitInfo(std::string("Molecule ") + m_id.get());
}

// --- removal from view -----------------------------------------------------------------------

CChain* CMolecule::FindChain(const char* id, int hetero) const {
    // The id must be exactly one character. "A" looks up chain 'A', while null, "" and "AB" give
    // null.
    if (!id || id[0] == 0 || id[1] != 0)
        return nullptr;
    return GetChain(id[0], hetero);
}

int CMolecule::RecountVisibleAtoms() {
    int visible = 0;
    for (int i = 0; i < CountChains(); ++i) {
        CChain* chain = GetChain(i);
        if (!chain)
            continue;
        // Every chain recounts, even hidden ones, so each keeps its own count current. Only chains
        // that will stay shown after ApplyChanges add to the total, so the total already reflects
        // pending marks.
        int atoms = chain->RecountVisibleAtoms();
        if (!chain->IsHiddenAfterApply())
            visible += atoms;
    }
    m_visibleAtoms = visible;
    return visible;
}

void CMolecule::ForEachChain(void (CChain::*operation)(const char*), const char* text) {
    // The member function runs on each non-null chain, and the totals are recounted once at the
    // end.
    for (int i = 0; i < CountChains(); ++i)
        if (CChain* chain = GetChain(i))
            (chain->*operation)(text);
    RecountVisibleAtoms();
}

void CMolecule::RemoveChain(const char* id, int hetero) {
    CChain* chain = FindChain(id, hetero);
    if (!chain)
        return;
    // Hide only sets a pending mark. ApplyChanges settles it, but the recount already leaves the
    // chain's atoms out.
    chain->Hide();
    RecountVisibleAtoms();
}

void CMolecule::RestoreChain(const char* id, int hetero) {
    CChain* chain = FindChain(id, hetero);
    if (!chain)
        return;
    chain->Show();
    RecountVisibleAtoms();
}

bool CMolecule::IsChainRemoved(const char* id, int hetero) const {
    CChain* chain = FindChain(id, hetero);
    // IsHidden is true for a settled or a pending hide. After RestoreChain on a settled hidden
    // chain, this stays true until ApplyChanges.
    return chain && chain->IsHidden();
}

void CMolecule::TruncateChain(const char* id, int hetero, int first, int last) {
    CChain* chain = FindChain(id, hetero);
    if (!chain)
        return;
    chain->Truncate(first, last);
    RecountVisibleAtoms();
}

void CMolecule::RemoveAtom(const char* name) {
    // The interned pointer moves from the atom table to the removed table and leaves the index,
    // while the string stays in m_nameStore. A later AddAtomName for the same text therefore makes
    // a new copy. The chains receive the stored pointer itself.
    int slot = FindName(m_atomNames.get(), name);
    if (slot < 0)
        return;
    char* stored = m_atomNames->Get(slot);
    m_removedAtomNames->Add(stored);
    m_atomNames->RemoveElement(slot);
    m_atomNameIndex.erase(stored);
    ForEachChain(&CChain::RemoveAtom, stored);
}

void CMolecule::RestoreAtom(const char* name) {
    // This is the reverse of RemoveAtom: the same pointer goes back into the atom table and the
    // index.
    int slot = FindName(m_removedAtomNames.get(), name);
    if (slot < 0)
        return;
    char* stored = m_removedAtomNames->Get(slot);
    m_atomNames->Add(stored);
    m_removedAtomNames->RemoveElement(slot);
    m_atomNameIndex.emplace(stored, stored);
    ForEachChain(&CChain::RestoreAtom, stored);
}

bool CMolecule::IsAtomRemoved(const char* name) const { return FindName(m_removedAtomNames.get(), name) >= 0; }

void CMolecule::RemoveAtomByElement(const char* symbol) {
    CVector_char* table = m_elementNames.get();
    // Symbols restored earlier sit in m_restoredElementNames, not m_elementNames, so that table is
    // searched second.
    int slot = FindName(table, symbol);
    if (slot < 0) {
        table = m_restoredElementNames.get();
        slot = FindName(table, symbol);
    }
    if (slot < 0)
        return;
    char* stored = table->Get(slot);
    m_removedElementNames->Add(stored);
    table->RemoveElement(slot);
    // Only m_elementNames has index entries, so a symbol taken from the restored table has none to
    // erase.
    if (table == m_elementNames.get())
        m_elementNameIndex.erase(stored);
    ForEachChain(&CChain::RemoveAtomByElement, stored);
}

void CMolecule::RestoreAtomByElement(const char* symbol) {
    int slot = FindName(m_removedElementNames.get(), symbol);
    if (slot < 0)
        return;
    char* stored = m_removedElementNames->Get(slot);
    // A restored symbol does not return to m_elementNames or its index, and a later AddElementName
    // for it makes a new copy.
    m_restoredElementNames->Add(stored);
    m_removedElementNames->RemoveElement(slot);
    ForEachChain(&CChain::RestoreAtomByElement, stored);
}

bool CMolecule::IsElementRemoved(const char* symbol) const {
    // This is true from RemoveAtomByElement until RestoreAtomByElement, whatever ApplyChanges or
    // CancelChanges do.
    return FindName(m_removedElementNames.get(), symbol) >= 0;
}

// --- settling and display properties ---------------------------------------------------------

void CMolecule::ApplyChanges() {
    // The base settles the hide and restore marks over the whole tree before the name tables are
    // packed and the totals recounted.
    CNode::ApplyChanges();
    m_atomNames->Pack();
    m_removedAtomNames->Pack();
    RecountVisibleAtoms();
}

void CMolecule::CancelChanges() {
    // Only node marks are undone. Names moved between tables by RemoveAtom or RemoveAtomByElement
    // stay where they are.
    CNode::CancelChanges();
    // The marks are back to their settled state; so are the counts.
    RecountVisibleAtoms();
}

void CMolecule::UpdateProperties(CRenderingContext* context, int changedGroups) {
    // When the selection group has not changed, the normal walk is used.
    if (!(changedGroups & CPropertyManager::SELECTED_NODE)) {
        CNode::UpdateProperties(context, changedGroups);
        return;
    }
    // GetSelectedObjects lists each selected node and also descends into it.
    // CNode::UpdateProperties stops below a selected node, so each selected descendant is reached
    // through its own entry here. If nothing is selected the list is empty and nothing updates.
    CVector_CNode selected;
    GetSelectedObjects(&selected);
    for (int i = 0; i < selected.Size(); ++i) {
        CNode* node = selected.Get(i);
        // A selected molecule is the first node of its own list: it takes the context like any
        // other node instead of collecting its selection again.
        if (node == this)
            CNode::UpdateProperties(context, changedGroups);
        else if (node)
            node->UpdateProperties(context, changedGroups);
    }
}
