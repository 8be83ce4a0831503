// Colours and descriptions of the pairs of nodes (atoms, residues or amino-acid residues) of one
// model for the matrix diagram. A generator carries two relations at once: the upper mode colours
// the pairs (i, j) with i <= j, the lower mode those with i > j. Generators only read the tree.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/controls/WindowDefs.h"
#include "model/Vector.h"

class CNode;

class CAtomProximityColorGeneratorBase {
public:
    static constexpr int DISTANCE = 1;
    static constexpr int IDENTITY = 2;
    static constexpr int SS_BOND = 3;
    static constexpr int HYDROGEN_BONDS = 4;

    CAtomProximityColorGeneratorBase() = default;
    virtual ~CAtomProximityColorGeneratorBase() = default;
    CAtomProximityColorGeneratorBase(const CAtomProximityColorGeneratorBase&) = delete;
    CAtomProximityColorGeneratorBase& operator=(const CAtomProximityColorGeneratorBase&) = delete;

    // The ordered nodes whose pairs are coloured; not owned, never changed.
    virtual void SetNodes(CVector_CNode* nodes) { m_pNodes = nodes; }
    virtual CVector_CNode* GetNodes() const { return m_pNodes; }
    // i is the matrix column, j its row; black for an index outside the list.
    virtual COLORREF GetPairColor(int i, int j) = 0;
    virtual int GetRowCount() const { return m_pNodes ? m_pNodes->Size() : 0; }
    virtual int GetColumnCount() const { return m_pNodes ? m_pNodes->Size() : 0; }
    // A code 1 to 4; other values are ignored.
    virtual void SetUpperMode(int mode);
    virtual void SetLowerMode(int mode);
    virtual int GetUpperMode() const { return m_nUpperMode; }
    virtual int GetLowerMode() const { return m_nLowerMode; }
    // A one-line description of the pair (i, j) in the mode that colours it; empty when a node is
    // missing.
    virtual std::string GetPairInfo(int i, int j) = 0;

protected:
    static bool IsMode(int mode) { return mode >= DISTANCE && mode <= HYDROGEN_BONDS; }

    int m_nUpperMode = DISTANCE;
    int m_nLowerMode = IDENTITY;
    CVector_CNode* m_pNodes = nullptr;
};

// Pairs of atoms. Also the base of the residue generators, which override the node-kind specific
// steps (distance, identity, disulphide test, hydrogen-bond partners and texts).
class CAtomProximityColorGeneratorAtoms : public CAtomProximityColorGeneratorBase {
public:
    // Two cysteine sulphur atoms closer than this (Å) are taken as a disulphide bond (the bond is
    // about 2.05 Å long).
    static constexpr float SS_BOND_DISTANCE = 2.5f;
    static constexpr COLORREF SS_BOND_COLOR = 0xAAAAAA;
    static constexpr COLORREF HBOND_COLOR = 0xFF0000;

    void SetNodes(CVector_CNode* nodes) override;
    COLORREF GetPairColor(int i, int j) override;
    void SetUpperMode(int mode) override;
    void SetLowerMode(int mode) override;
    std::string GetPairInfo(int i, int j) override;

    // The HSL ramp from dark red at 0 Å to blue at 27 Å and beyond.
    static COLORREF DistanceToColor(float distance);
    static float HueToChannel(float p, float q, float hue);

protected:
    virtual float GetDistance(CNode* a, CNode* b) const;
    virtual bool IsIdentical(CNode* a, CNode* b) const;
    COLORREF GetModeColor(int mode, CNode* a, CNode* b);
    COLORREF GetDistanceColor(CNode* a, CNode* b) const { return DistanceToColor(GetDistance(a, b)); }
    COLORREF GetIdentityColor(CNode* a, CNode* b) const;
    virtual COLORREF GetSSBondColor(CNode* a, CNode* b) const;
    COLORREF GetHBondColor(CNode* a, CNode* b) const;
    // The table of hydrogen-bond partners of the listed nodes, from the model's hydrogen bonds.
    virtual void BuildHBondLists(CVector_CNode* nodes);
    // The node a bond end stands for in this kind of list (the atom itself; its residue).
    virtual CNode* BondEndNode(CNode* atom) const;
    virtual std::string GetDistanceInfo(CNode* a, CNode* b, int i, int j) const;
    virtual std::string GetIdentityInfo(CNode* a, CNode* b, int i, int j) const;
    virtual std::string GetSSBondInfo(CNode* a, CNode* b, int i, int j) const;
    virtual std::string GetHBondInfo(CNode* a, CNode* b, int i, int j) const;
    // The name a node is described by (atom or residue name), null when it has none.
    virtual const char* NodeName(CNode* node) const;
    bool HasHBondTable() const { return m_bHBondTable; }
    bool IsHBondPartner(CNode* a, CNode* b) const;
    void FreeHBondLists();

private:
    void RebuildWhenShown();

    // Partners by node identity: residue numbers and atom serials repeat across chains and with
    // insertion codes, so a node is found by its address, never by its number.
    std::unordered_map<CNode*, std::vector<CNode*>> m_partners;
    bool m_bHBondTable = false;
};

// Pairs of residues: distances between box centres, identity by residue name.
class CAtomProximityColorGeneratorResidues : public CAtomProximityColorGeneratorAtoms {
protected:
    float GetDistance(CNode* a, CNode* b) const override;
    bool IsIdentical(CNode* a, CNode* b) const override;
    COLORREF GetSSBondColor(CNode* a, CNode* b) const override;
    CNode* BondEndNode(CNode* atom) const override;
    std::string GetDistanceInfo(CNode* a, CNode* b, int i, int j) const override;
    std::string GetIdentityInfo(CNode* a, CNode* b, int i, int j) const override;
    std::string GetSSBondInfo(CNode* a, CNode* b, int i, int j) const override;
    const char* NodeName(CNode* node) const override;
};

// Pairs of amino-acid residues: identity by the residue-table number.
class CAtomProximityColorGeneratorAAResidues : public CAtomProximityColorGeneratorResidues {
protected:
    bool IsIdentical(CNode* a, CNode* b) const override;
};
