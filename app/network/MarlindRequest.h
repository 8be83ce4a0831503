// The form of a Marlind modelling request: a template structure (PDB identifier or file) and chain,
// a sequence alignment (typed or from a file) in a named format, and the annealing parameters; and
// the multipart body sent to the server.
#pragma once

#include <string>

class CMarlindRequest {
public:
    // Texts are copied; null leaves the field unset (sent empty).
    void SetPDBId(const char* id) { Set(m_strPDBId, m_bPDBId, id); }
    void SetChain(const char* chain) { Set(m_strChain, m_bChain, chain); }
    void SetPDBFile(const char* path);
    void SetAlignFormat(const char* format) { Set(m_strFormat, m_bFormat, format); }
    void SetAlignmentText(const char* text) { Set(m_strText, m_bText, text); }
    void SetAlignmentFile(const char* path);
    void SetSATemperature(const char* text) { Set(m_strTemperature, m_bTemperature, text); }
    void SetSAMaxSteps(const char* text) { Set(m_strMaxSteps, m_bMaxSteps, text); }
    // Kept but not sent: no form field of the server carries it.
    void SetAddHydrogens(int add) { m_nAddHydrogens = add; }
    int GetAddHydrogens() const { return m_nAddHydrogens; }

    // Reads the two named files, then builds the body: PDB_ID, PDBCHAIN ("_" when no chain is set),
    // UPLOAD_PDBFILE, AlignFormat, FILEALIGN, UPLOAD_FILEALIGN, SATemperature, SAMaxSteps,
    // OnlyFilename "1", B1 "Process".
    // A value, file name or file content that holds the body's delimiter line, a file name that holds
    // a double quote, CR or LF, or a file that could not be read gives the reason in refusal (else
    // empty): such a body must not be sent.
    std::string GetRequestBody(std::string* refusal = nullptr);

private:
    static void Set(std::string& text, bool& isSet, const char* value) {
        isSet = value != nullptr;
        text = value ? value : "";
    }
    static const char* Get(const std::string& text, bool isSet) { return isSet ? text.c_str() : nullptr; }

    std::string m_strPDBId, m_strChain, m_strPDBContent, m_strPDBFile, m_strFormat, m_strText,
        m_strAlignContent, m_strAlignFile, m_strTemperature, m_strMaxSteps;
    bool m_bPDBId = false, m_bChain = false, m_bPDBContent = false, m_bPDBFile = false, m_bFormat = false,
         m_bText = false, m_bAlignContent = false, m_bAlignFile = false, m_bTemperature = false,
         m_bMaxSteps = false;
    int m_nAddHydrogens = 0;
};
