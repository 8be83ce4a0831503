// Small molecules and pairwise alignments built in memory for the sequence library's tests: chains
// from one-letter sequences, alignments from runs, both owned by the test.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/align/Alignment.h"
#include "seqpanel/BaseListElement.h"

// The residue name of a one-letter code ('-' is not a residue; unknown letters give "UNK").
inline char* ResidueName(char code) {
    static std::map<char, std::string> names = {
        {'A', "ALA"}, {'R', "ARG"}, {'N', "ASN"}, {'D', "ASP"}, {'C', "CYS"}, {'Q', "GLN"}, {'E', "GLU"},
        {'G', "GLY"}, {'H', "HIS"}, {'I', "ILE"}, {'L', "LEU"}, {'K', "LYS"}, {'M', "MET"}, {'F', "PHE"},
        {'P', "PRO"}, {'S', "SER"}, {'T', "THR"}, {'W', "TRP"}, {'Y', "TYR"}, {'V', "VAL"}, {'X', "HOH"}};
    auto it = names.find(code);
    if (it == names.end())
        it = names.emplace(code, "UNK").first;
    return it->second.data();
}

struct CChainLayout {
    char id;
    std::string sequence;
    bool hetero = false;
};

// A molecule with the given chains; residues numbered from 1.
inline std::unique_ptr<CMolecule> MakeMolecule(const std::vector<CChainLayout>& chains) {
    auto molecule = std::make_unique<CMolecule>();
    for (const CChainLayout& layout : chains) {
        auto* chain = new CChain(layout.id, layout.hetero ? CNode::HETEROGEN_MASK : 0);
        for (size_t i = 0; i < layout.sequence.size(); ++i) {
            auto* residue = new CResidue(static_cast<int>(i) + 1, ResidueName(layout.sequence[i]));
            residue->SetChain(chain);
            chain->AddResidue(residue);
        }
        chain->SetMolecule(molecule.get());
        molecule->AddChain(chain);
    }
    return molecule;
}

struct CRunLayout {
    int type;
    int length;
    int index1;  // start residue index in each chain
    int index2;
};

// An alignment of two chains from consecutive runs, starting at column 0.
inline std::unique_ptr<CAlignment> MakeAlignment(CChain* first, CChain* second, const std::vector<CRunLayout>& runs) {
    auto alignment = std::make_unique<CAlignment>();
    alignment->m_pChain1 = first;
    alignment->m_pChain2 = second;
    int column = 0;
    for (const CRunLayout& layout : runs) {
        auto* run = new CAlignmentElement();
        run->m_type = layout.type;
        run->m_alignmentStart = column;
        run->m_alignmentEnd = column + layout.length;
        run->m_length = layout.length;
        run->m_index1 = layout.index1;
        run->m_index2 = layout.index2;
        alignment->AddElement(run);
        column += layout.length;
    }
    alignment->m_alignedLength = column;
    alignment->m_caption = "first vs. second";
    return alignment;
}

// The residues of an aligned row: its letters without the gaps ('-' or '.').
inline std::string Ungapped(const std::string& row) {
    std::string letters;
    for (char c : row)
        if (c != '-' && c != '.')
            letters += c;
    return letters;
}

// The alignment of two aligned rows of equal length over chains of their residues, with the runs a
// structure-alignment loader gives: both letters a block, a gap in either row a gap run.
inline std::unique_ptr<CAlignment> MakePairAlignment(const std::string& a, const std::string& b, CChain* first,
                                                     CChain* second) {
    auto alignment = std::make_unique<CAlignment>();
    alignment->m_pChain1 = first;
    alignment->m_pChain2 = second;
    auto gap = [](char c) { return c == '-' || c == '.'; };
    auto type = [&](size_t c) {
        return gap(a[c]) && gap(b[c]) ? CAlignmentElement::GAP_ELEMENT
               : gap(a[c])            ? CAlignmentElement::GAP_FIRST_ELEMENT
               : gap(b[c])            ? CAlignmentElement::GAP_SECOND_ELEMENT
                                      : CAlignmentElement::BLOCK_ELEMENT;
    };
    int r1 = 0, r2 = 0;
    for (size_t c = 0; c < a.size();) {
        size_t end = c;
        while (end < a.size() && type(end) == type(c))
            ++end;
        auto* run = new CAlignmentElement();
        run->m_type = type(c);
        run->m_alignmentStart = static_cast<int>(c);
        run->m_alignmentEnd = static_cast<int>(end);
        run->m_length = static_cast<int>(end - c);
        run->m_index1 = r1;
        run->m_index2 = r2;
        for (size_t k = c; k < end; ++k) {
            r1 += gap(a[k]) ? 0 : 1;
            r2 += gap(b[k]) ? 0 : 1;
        }
        alignment->AddElement(run);
        c = end;
    }
    alignment->m_alignedLength = static_cast<int>(a.size());
    alignment->m_caption = "pair";
    return alignment;
}

// The symbols of a row's line as drawn ('.' where the row shows nothing).
template <class Row>
std::string LineText(const Row& row, int line, int columns) {
    std::string text;
    for (int c = 0; c < columns; ++c) {
        const int kind = row.GetCellKind(line, c);
        if (kind == 1)
            text += '~';
        else if (CResidue* residue = row.GetCellResidue(line, c))
            text += CBaseListElement::GetSymbol(residue);
        else
            text += '.';
    }
    return text;
}
