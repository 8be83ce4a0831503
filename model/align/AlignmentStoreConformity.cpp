// Relating the alignment store to the scene: matching a row against a chain residue by residue, and
// writing the insert, delete and aligned marks of the edited alignment into the chain's residues.
#include "model/align/AlignmentStore.h"

#include <cctype>

#include "model/Chain.h"
#include "model/ElementTable.h"
#include "model/PropertyManager.h"
#include "model/Residue.h"

char CAlignmentStore::GetResidueCharacter(const CResidue* residue) {
    if (!residue) return ' ';
    if (residue->m_name && CElementsManager::IsAmino(residue->m_name) && residue->m_code)
        return static_cast<char>(std::toupper(static_cast<unsigned char>(residue->m_code)));
    return 'X';
}

// The row conforms strictly when its residues, left to right, are exactly the chain's residues, and
// leniently when they are one contiguous stretch of the chain. The stretch is searched from every
// start in turn, so a partial match that fails never hides a later true one.
int CAlignmentStore::CheckConformity(int row, bool lenient) {
    if (row < 0 || row >= GetRowsNum() || !m_pChain) return 0;
    const SRow& line = m_rows[static_cast<size_t>(row)];

    std::vector<int> columns; // the row's residue cells
    std::string residues;
    for (int c = 0; c < m_columnCount; ++c) {
        const int word = WordAt(line, c);
        if (IsGapWord(word)) continue;
        columns.push_back(c);
        residues += static_cast<char>(word & CHARACTER_MASK);
    }
    const int chainCount = m_pChain->CountResidues();
    std::string chain(static_cast<size_t>(chainCount), ' ');
    for (int i = 0; i < chainCount; ++i) chain[static_cast<size_t>(i)] = GetResidueCharacter(m_pChain->GetResidue(i));

    int start = -1;
    if (!lenient) {
        if (residues == chain) start = 0;
    } else {
        const size_t found = chain.find(residues);
        if (found != std::string::npos) start = static_cast<int>(found);
    }
    if (start < 0) {
        m_matchedCount = 0;
        return 0;
    }
    m_conformityStart = start;
    m_matchedCount = static_cast<int>(residues.size());
    SRow& target = m_rows[static_cast<size_t>(row)];
    EnsureCells(target, m_columnCount);
    for (size_t k = 0; k < columns.size(); ++k)
        target.residueIndices[static_cast<size_t>(columns[k])] = start + static_cast<int>(k);
    m_checkedRow = row;
    return 1;
}

int CAlignmentStore::Alignment2ChainIndex(int column) const {
    if (column < 0 || column >= m_columnCount || m_checkedRow < 0 || m_checkedRow >= GetRowsNum()) return -1;
    const SRow& line = m_rows[static_cast<size_t>(m_checkedRow)];
    if (IsGapWord(WordAt(line, column))) return -1;
    return ResidueIndexAt(line, column);
}

int CAlignmentStore::GetSymbolPropertyMask(int column, int row) const {
    int mask = 0;
    if (row > 0) {
        const int above = GetSymbolType(column, row - 1);
        if (above == KIND_GAP || above == KIND_FACING_GAP) mask |= CPropertyManager::ALIGNMENT_DELETE;
    }
    const bool gapLeft = column > 0 && GetSymbolType(column - 1, row) == KIND_GAP;
    const bool gapRight = column < m_columnCount - 1 && GetSymbolType(column + 1, row) == KIND_GAP;
    if (gapLeft || gapRight) mask |= CPropertyManager::ALIGNMENT_INSERT;
    return mask;
}

void CAlignmentStore::UpdateSymbolsProperties(int flag) {
    if (!m_pChain) return;
    const int chainCount = m_pChain->CountResidues();
    for (int c = 0; c < m_columnCount; ++c) {
        const int i = Alignment2ChainIndex(c);
        if (i < 0 || i >= chainCount) continue;
        CResidue* residue = m_pChain->GetResidue(i);
        if (!residue || !residue->m_property) continue;
        int& flags = residue->m_property->m_flags;
        flags &= ~(CPropertyManager::ALIGNMENT_INSERT | CPropertyManager::ALIGNMENT_DELETE);
        flags |= GetSymbolPropertyMask(c, 1);
        // The matched stretch is a range of residue indices.
        if (i >= m_conformityStart && i < m_conformityStart + m_matchedCount) flags |= flag;
    }
}
