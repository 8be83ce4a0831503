// Secondary-structure features and sheets: residue marking and strand arrow heads.
#include "model/Feature.h"

#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/Sheet.h"

int CFeature::UNKNOWN_FEATURE = 1;
int CFeature::HELIX_FEATURE = 2;
int CFeature::SHEET_FEATURE = 4;
int CFeature::TURN_FEATURE = 8;
int CFeature::LAST_FEATURE = 16;

int CHelixFeature::RIGHT_HANDED_ALPHA = 1;
int CHelixFeature::RIGHT_HANDED_OMEGA = 2;
int CHelixFeature::RIGHT_HANDED_PI = 3;
int CHelixFeature::RIGHT_HANDED_GAMMA = 4;
int CHelixFeature::RIGHT_HANDED_310 = 5;
int CHelixFeature::LEFT_HANDED_ALPHA = 6;
int CHelixFeature::LEFT_HANDED_OMEGA = 7;
int CHelixFeature::LEFT_HANDED_GAMMA = 8;
int CHelixFeature::RIBBON_HELIX_27 = 9;
int CHelixFeature::POLYPROLINE = 10;

int CSheetFeature::PARALLEL_STRAND = 1;
int CSheetFeature::ANTIPARALLEL_STRAND = -1;
int CSheetFeature::FIRST_STRAND = 0;

namespace {
std::string Limited(const char* text, std::size_t limit) {
    std::string s = text ? text : "";
    if (s.size() > limit)
        s.resize(limit);
    return s;
}
} // namespace

CFeature::CFeature(const char* id, int serial, int type, char chainId, int firstNumber, int lastNumber)
    : m_id(Limited(id, 4)), m_serial(serial), m_residues(std::make_unique<CVector_CNode>()), m_type(type),
      m_chainId(chainId), m_lastNumber(lastNumber), m_firstNumber(firstNumber) {}

CFeature::CFeature(CChain*) : m_residues(std::make_unique<CVector_CNode>()) {}

CFeature::~CFeature() = default;

void CFeature::init(CMolecule* molecule) {
    if (!molecule || m_chainId == 0)
        return;
    // The chain built from ATOM records with the letter: a HETATM group with the same letter that
    // comes first in the file must not take the protein's features. A chain of HETATM records
    // only when no other has the letter.
    m_chain = nullptr;
    for (int i = 0; i < molecule->CountChains(); ++i) {
        CChain* chain = molecule->GetChain(i);
        if (!chain || chain->m_id != m_chainId)
            continue;
        if (chain->m_hetero == 0) {
            m_chain = chain;
            break;
        }
        if (!m_chain)
            m_chain = chain;
    }
    if (!m_chain)
        return;
    // The feature runs in chain order from the residue with its first number and insertion code to
    // the one with its last: 52, 52A, 53 is one run, and a feature ending at 52 leaves 52A out.
    auto matches = [](const CResidue* residue, int number, char code) {
        return residue && residue->m_number == number && residue->m_insertionCode == code;
    };
    const int count = m_chain->CountResidues();
    int first = -1, last = -1;
    for (int i = 0; i < count && last < 0; ++i) {
        CResidue* residue = m_chain->GetResidue(i);
        if (first < 0 && matches(residue, m_firstNumber, m_firstInsertionCode))
            first = i;
        if (first >= 0 && matches(residue, m_lastNumber, m_lastInsertionCode))
            last = i;
    }
    auto mark = [this](CResidue* residue) {
        residue->m_feature = m_type;
        residue->m_featureObject = this;
        m_residues->Add(residue);
    };
    if (last >= 0) {
        m_firstResidue = m_chain->GetResidue(first);
        m_lastResidue = m_chain->GetResidue(last);
        for (int i = first; i <= last; ++i)
            if (CResidue* residue = m_chain->GetResidue(i))
                mark(residue);
    } else {
        // An end the chain lacks: every residue whose number and code lie between the two ends.
        auto key = [](int number, char code) {
            return static_cast<long long>(number) * 256 + static_cast<unsigned char>(code);
        };
        const long long from = key(m_firstNumber, m_firstInsertionCode), to = key(m_lastNumber, m_lastInsertionCode);
        for (int i = 0; i < count; ++i) {
            CResidue* residue = m_chain->GetResidue(i);
            if (!residue)
                continue;
            if (!m_firstResidue && matches(residue, m_firstNumber, m_firstInsertionCode))
                m_firstResidue = residue;
            if (!m_lastResidue && matches(residue, m_lastNumber, m_lastInsertionCode))
                m_lastResidue = residue;
            const long long at = key(residue->m_number, residue->m_insertionCode);
            if (from <= at && at <= to)
                mark(residue);
        }
    }
    m_length = m_residues->Size();
}

CHelixFeature::CHelixFeature(const char* id, int serial, char chainId, int firstNumber, int lastNumber,
                             int helixClass, int length, const char* comment)
    : CFeature(id, serial, HELIX_FEATURE, chainId, firstNumber, lastNumber), m_class(helixClass),
      m_comment(Limited(comment, 30)) {
    m_length = length;
}

CTurnFeature::CTurnFeature(const char* id, int serial, char chainId, int firstNumber, int lastNumber,
                           const char* comment)
    : CFeature(id, serial, TURN_FEATURE, chainId, firstNumber, lastNumber), m_comment(comment ? comment : "") {}

CSheetFeature::CSheetFeature(const char* sheetId, int strand, int firstNumber, int lastNumber, char chainId,
                             const char* regAtom, int regNumber, char regChainId, const char* prevAtom,
                             int prevNumber, char prevChainId, int sense)
    : CFeature(sheetId, strand, SHEET_FEATURE, chainId, firstNumber, lastNumber), m_sense(sense),
      m_regAtom(Limited(regAtom, 5)), m_regNumber(regNumber), m_regChainId(regChainId),
      m_prevAtom(Limited(prevAtom, 5)), m_prevNumber(prevNumber), m_prevChainId(prevChainId) {}

void CSheetFeature::SetDirection(int direction) {
    CResidue* head = direction == 0 ? m_lastResidue : m_firstResidue;
    // A helix applied after the strand owns the residue: its mark and its feature link stay
    // together, so the arrow bit never lands on a residue drawn as helix.
    if (head && head->m_featureObject == this)
        head->m_feature = m_type | LAST_FEATURE;
}

CSheet::CSheet(const char* id, char chainId)
    : m_strands(std::make_unique<CVector_CFeature>()), m_id(id ? id : ""), m_chainId(chainId) {}

CSheet::~CSheet() {
    for (int i = 0; i < m_strands->Size(); ++i)
        delete m_strands->Get(i);
}

void CSheet::AddStrand(CSheetFeature* strand) {
    if (strand)
        m_strands->Add(strand);
}

void CSheet::init(CMolecule* molecule) {
    if (!molecule)
        return;
    for (int i = 0; i < m_strands->Size(); ++i) {
        auto* strand = static_cast<CSheetFeature*>(m_strands->Get(i));
        if (!strand)
            continue;
        strand->m_sheet = this;
        strand->init(molecule);
    }
}

void CSheet::initDirection() {
    int direction = 1;
    for (int i = 0; i < m_strands->Size(); ++i) {
        auto* strand = static_cast<CSheetFeature*>(m_strands->Get(i));
        if (!strand)
            continue;
        if (strand->m_sense == CSheetFeature::ANTIPARALLEL_STRAND)
            direction = direction ? 0 : 1;
        strand->SetDirection(direction);
    }
}
