// The form of a CE structure-alignment request: for each of the two chains a PDB identifier, a
// chain and an uploaded structure file; and the multipart body sent to the server.
#pragma once

#include <optional>
#include <string>

class CMultipartBody;

class CCERequest {
public:
    // Index 0 or 1; other indices are ignored. Texts are copied; null clears.
    void SetChain(const char* chain, int index);
    void SetPDBId(const char* id, int index);
    // Keeps the path and reads the whole file at once as the upload (no content when the path is
    // null or the file cannot be read; the reason is kept, and the body is refused). chosen false: the
    // file is not the source the user chose for that chain (the PDB identifier is); it still goes
    // with the request when it can, and goes empty instead of refusing the body when it cannot.
    void SetPDBFile(const char* path, int index, bool chosen = true);

    // The body: PDB_ID1, PDBCHAIN1 (empty for the chain "_"), UPLOAD_PDBFILE1, PDB_ID2, PDBCHAIN2,
    // UPLOAD_PDBFILE2, OnlyFilename "1", B1 "Process".
    // A value, file name or file content that holds the body's delimiter line, a file name that holds
    // a double quote, CR or LF, or a chosen file that could not be read gives the reason in refusal
    // (else empty): such a body must not be sent.
    std::string GetRequestBody(std::string* refusal = nullptr) const;

    const char* GetChain(int index) const { return Get(m_chain, index); }
    const char* GetPDBId(int index) const { return Get(m_id, index); }
    const char* GetFileName(int index) const { return Get(m_fileName, index); }
    const char* GetFileContent(int index) const { return Get(m_content, index); }

private:
    using Text = std::optional<std::string>;
    static const char* Get(const Text (&texts)[2], int index);
    static void Set(Text (&texts)[2], const char* text, int index);
    const char* ReadError(int index) const;
    // The upload of index into the body as the field named field, shown on the form as caption.
    void AddFile(CMultipartBody& body, const char* field, const char* caption, int index) const;

    Text m_chain[2];
    Text m_id[2];
    Text m_content[2];
    Text m_fileName[2];
    // Why the named file could not be read (empty when it was read or none is named).
    std::string m_readError[2];
    // Whether the file is the source the user chose for its chain.
    bool m_fileChosen[2] = {true, true};
};
