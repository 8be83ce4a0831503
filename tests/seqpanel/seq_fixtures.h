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

struct CChainSpec {
    char id;
    std::string sequence;
    bool hetero = false;
};

// A molecule with the given chains; residues numbered from 1.
inline std::unique_ptr<CMolecule> MakeMolecule(const std::vector<CChainSpec>& chains) {
    auto molecule = std::make_unique<CMolecule>();
    for (const CChainSpec& spec : chains) {
        auto* chain = new CChain(spec.id, spec.hetero ? CNode::HETEROGEN_MASK : 0);
        for (size_t i = 0; i < spec.sequence.size(); ++i) {
            auto* residue = new CResidue(static_cast<int>(i) + 1, ResidueName(spec.sequence[i]));
            residue->SetChain(chain);
            chain->AddResidue(residue);
        }
        chain->SetMolecule(molecule.get());
        molecule->AddChain(chain);
    }
    return molecule;
}

struct CRunSpec {
    int type;
    int length;
    int index1;  // start residue index in each chain
    int index2;
};

// An alignment of two chains from consecutive runs, starting at column 0.
inline std::unique_ptr<CAlignment> MakeAlignment(CChain* first, CChain* second, const std::vector<CRunSpec>& runs) {
    auto alignment = std::make_unique<CAlignment>();
    alignment->m_pChain1 = first;
    alignment->m_pChain2 = second;
    int column = 0;
    for (const CRunSpec& spec : runs) {
        auto* run = new CAlignmentElement();
        run->m_type = spec.type;
        run->m_alignmentStart = column;
        run->m_alignmentEnd = column + spec.length;
        run->m_length = spec.length;
        run->m_index1 = spec.index1;
        run->m_index2 = spec.index2;
        alignment->AddElement(run);
        column += spec.length;
    }
    alignment->m_alignedLength = column;
    alignment->m_caption = "first vs. second";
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
