// The root of one loaded structure: its chains, declared secondary structure, hydrogen bonds,
// interned name tables through which classes of atoms are removed from view and restored,
// identity strings, kept file lines and totals.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "model/BlockArena.h"
#include "model/BranchNode.h"

class CAtom;
class CBondStore;
class CResidue;
class CChain;
class CHelixFeature;
class CRelationManager;
class CSheet;
class CTurnFeature;

class CMolecule : public CBranchNode {
public:
    static constexpr int CHARGE_EXTENSION = 1;
    static constexpr int HYDROPHOBICITY_EXTENSION = 2;

    CMolecule();
    ~CMolecule() override;

    // Building.
    void AddChain(CChain* chain);  // owned from now on
    void AddHelix(CHelixFeature* helix);
    void AddSheet(CSheet* sheet);
    void AddTurn(CTurnFeature* turn);
    // Empties the three feature lists; the features then belong to the caller.
    void ClearFeatures();
    // Interning: the stored copy equal to text (one copy per table), null for a null text.
    char* AddAtomName(const char* text);
    char* AddElementName(const char* text);
    char* AddResidueName(const char* text);
    void SetID(const char* text);
    void SetName(const char* text);
    void SetFileName(const char* text);
    char* GetID() const { return m_id.get(); }
    char* GetName() const { return m_name.get(); }
    char* GetFileName() const { return m_fileName.get(); }
    // Takes over the list and its strings (each allocated with new char[], or made by KeepText).
    // A list held before is released, not deleted: its owner frees it.
    void SetData(CVector_char* lines);
    // Takes over the list as SetData does; a list held before is freed.
    void ReplaceData(CVector_char* lines);
    CVector_char* GetData() const { return m_data.get(); }
    // Totals, bounds and secondary-structure marks; run once after all records are in.
    void init();
    void CreateRelationList(CRelationManager* builder);
    void CalculateHBonds();
    // Where the bonds built for the molecule and its atoms' bond lists are kept (made on first use);
    // freed with the molecule.
    CBondStore* GetBondStore();

    // Building in the molecule's own blocks, freed with it in one step: what a reader makes for
    // every record. The atoms and residues are owned like any other once they join a residue or a
    // chain (Dispose only destroys them).
    CAtom* NewAtom(int serial, char* name, int element, float x, float y, float z, float value, int flags);
    CResidue* NewResidue(int number, char* name);
    // A zero-terminated copy of length characters of text.
    char* KeepText(const char* text, std::size_t length);
    // Readies the blocks for about this many atoms read with their records' text, residues and
    // bonds: a large molecule then starts on huge pages, a small one takes one block.
    void ExpectAtoms(int atoms);
    // Readies the blocks for as much as like has taken: the next model of an ensemble.
    void ExpectAs(const CMolecule& like) { m_blocks.Expect(like.m_blocks.GetTakenBytes()); }
    // Gives back what the blocks readied beyond what the molecule took; run once it is complete.
    void TrimBlocks() { m_blocks.Trim(); }

    // Access.
    int CountChains() const;
    CChain* GetChain(int index) const;
    CChain* GetChain(char id, int hetero) const;
    int CountAtoms() const { return m_atomCount; }
    int CountResidues() const { return m_residueCount; }
    int CountAminos() const { return m_aminoCount; }
    int CountBonds() const { return m_bondCount; }
    int GetVisibleAtomsCount() const { return m_visibleAtoms; }

    // Removal from view (pending marks, settled by ApplyChanges).
    void RemoveChain(const char* id, int hetero);
    void RestoreChain(const char* id, int hetero);
    bool IsChainRemoved(const char* id, int hetero) const;
    void TruncateChain(const char* id, int hetero, int first, int last);
    void RemoveAtom(const char* name);
    void RestoreAtom(const char* name);
    bool IsAtomRemoved(const char* name) const;
    void RemoveAtomByElement(const char* symbol);
    void RestoreAtomByElement(const char* symbol);
    bool IsElementRemoved(const char* symbol) const;
    // Sets every visible-atom count of the tree from the marks as they will settle.
    int RecountVisibleAtoms();

    void UpdateProperties(CRenderingContext* context, int changedGroups) override;
    void ApplyChanges() override;
    void CancelChanges() override;
    std::string GetSelectionInfo() const override;

    int m_extensions = 0;
    int m_bondCount = 0;
    int m_atomCount = 0;
    int m_aminoCount = 0;
    float m_maxCovRadius = 0.0f;
    int m_maxChainAtoms = 0;
    std::unique_ptr<CVector_CNode> m_chains;
    std::unique_ptr<CVector_CFeature> m_turns;
    std::unique_ptr<CVector_CSheet> m_sheets;
    std::unique_ptr<CVector_CFeature> m_helices;
    std::unique_ptr<CVector_char> m_atomNames;
    std::unique_ptr<CVector_char> m_removedAtomNames;
    std::unique_ptr<CVector_char> m_elementNames;
    std::unique_ptr<CVector_char> m_restoredElementNames;
    std::unique_ptr<CVector_char> m_removedElementNames;
    std::unique_ptr<CVector_char> m_residueNames;
    std::unique_ptr<CVector_CBond> m_hBonds;  // the bonds belong to their atoms
    std::unique_ptr<CVector_char> m_data;
    bool m_isNMR = false;
    int m_residueCount = 0;
    int m_visibleAtoms = 0;
    std::unique_ptr<char[]> m_id;
    std::unique_ptr<char[]> m_name;
    std::unique_ptr<char[]> m_fileName;

private:
    using NameIndex = std::unordered_map<std::string, char*>;

    char* Intern(CVector_char* table, NameIndex& index, const char* text);
    // Frees the list and its strings (those KeepText made go with the blocks).
    void DeleteLines(CVector_char* lines);
    CChain* FindChain(const char* id, int hetero) const;
    void DeleteFeatures();
    void ForEachChain(void (CChain::*operation)(const char*), const char* text);

    CNodeProperty m_record;
    CBlockArena m_blocks;     // atoms, residues, bonds and kept text; freed once the destructor has ended them
    std::unique_ptr<CBondStore> m_bondStore;
    std::vector<std::unique_ptr<char[]>> m_nameStore;  // every interned name
    NameIndex m_atomNameIndex;                          // names now in m_atomNames
    NameIndex m_elementNameIndex;                       // names added to m_elementNames
    NameIndex m_residueNameIndex;
};
