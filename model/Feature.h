// Secondary-structure features declared by a structure file (helices, turns, sheet strands): each
// finds its chain and marks the residues it covers with its type and a link back to itself.
#pragma once

#include <memory>
#include <string>

#include "model/Vector.h"

class CChain;
class CMolecule;
class CResidue;
class CSheet;

class CFeature {
public:
    static int UNKNOWN_FEATURE;
    static int HELIX_FEATURE;
    static int SHEET_FEATURE;
    static int TURN_FEATURE;
    static int LAST_FEATURE;

    CFeature(const char* id, int serial, int type, char chainId, int firstNumber, int lastNumber);
    explicit CFeature(CChain* chain);
    virtual ~CFeature();
    CFeature(const CFeature&) = delete;
    CFeature& operator=(const CFeature&) = delete;

    // Finds the chain by its ID and marks the residues from the first end to the last (number and
    // insertion code each).
    virtual void init(CMolecule* molecule);

    std::string m_id;
    int m_serial = 0;
    std::unique_ptr<CVector_CNode> m_residues;  // residues not owned
    CChain* m_chain = nullptr;
    int m_type = 0;
    int m_length = 0;
    char m_chainId = 0;
    int m_lastNumber = 0;
    int m_firstNumber = 0;
    char m_lastInsertionCode = ' ';   // blank for none
    char m_firstInsertionCode = ' ';
    CResidue* m_lastResidue = nullptr;
    CResidue* m_firstResidue = nullptr;
};

class CHelixFeature : public CFeature {
public:
    static int RIGHT_HANDED_ALPHA;
    static int RIGHT_HANDED_OMEGA;
    static int RIGHT_HANDED_PI;
    static int RIGHT_HANDED_GAMMA;
    static int RIGHT_HANDED_310;
    static int LEFT_HANDED_ALPHA;
    static int LEFT_HANDED_OMEGA;
    static int LEFT_HANDED_GAMMA;
    static int RIBBON_HELIX_27;
    static int POLYPROLINE;

    CHelixFeature(const char* id, int serial, char chainId, int firstNumber, int lastNumber, int helixClass,
                  int length, const char* comment);

    int m_class;
    std::string m_comment;  // at most 30 characters
};

class CTurnFeature : public CFeature {
public:
    CTurnFeature(const char* id, int serial, char chainId, int firstNumber, int lastNumber, const char* comment);

    std::string m_comment;
};

// One strand of a sheet.
class CSheetFeature : public CFeature {
public:
    static int PARALLEL_STRAND;
    static int ANTIPARALLEL_STRAND;
    static int FIRST_STRAND;

    CSheetFeature(const char* sheetId, int strand, int firstNumber, int lastNumber, char chainId,
                  const char* regAtom, int regNumber, char regChainId, const char* prevAtom, int prevNumber,
                  char prevChainId, int sense);

    // Marks the arrow-head residue: the last residue for 0, the first for any other value.
    void SetDirection(int direction);

    int m_sense;
    std::string m_regAtom;  // at most 5 characters
    int m_regNumber;
    char m_regChainId;
    std::string m_prevAtom; // at most 5 characters
    int m_prevNumber;
    char m_prevChainId;
    CSheet* m_sheet = nullptr;
};
