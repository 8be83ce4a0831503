// The CE request's fields and body.
#include "app/network/CERequest.h"

#include <cstring>

#include "app/network/MultipartBody.h"

// Null for an index other than 0 or 1, and for a text never set or cleared.
const char* CCERequest::Get(const Text (&texts)[2], int index) {
    if (index < 0 || index > 1 || !texts[index]) return nullptr;
    return texts[index]->c_str();
}

// A null text unsets the slot, so "not given" stays apart from an empty string, which is kept.
void CCERequest::Set(Text (&texts)[2], const char* text, int index) {
    if (index < 0 || index > 1) return;
    texts[index] = text ? Text(text) : std::nullopt;
}

const char* CCERequest::ReadError(int index) const {
    return m_readError[index].empty() ? nullptr : m_readError[index].c_str();
}

void CCERequest::SetChain(const char* chain, int index) { Set(m_chain, chain, index); }
void CCERequest::SetPDBId(const char* id, int index) { Set(m_id, id, index); }

// The old read error is cleared first, so a reason left from an earlier file never goes with this
// one; with no path or an unreadable file the content is unset.
void CCERequest::SetPDBFile(const char* path, int index, bool chosen) {
    if (index < 0 || index > 1) return;
    m_fileChosen[index] = chosen;
    Set(m_fileName, path, index);
    std::string content;
    m_readError[index].clear();
    const bool read = path && ReadWholeFile(path, &content, &m_readError[index]);
    m_content[index] = read ? Text(std::move(content)) : std::nullopt;
}

// A chosen file that could not be read refuses the body; one that was not chosen goes as an
// optional file and goes empty instead.
void CCERequest::AddFile(CMultipartBody& body, const char* field, const char* caption, int index) const {
    if (m_fileChosen[index])
        body.AddFile(field, caption, GetFileName(index), GetFileContent(index), ReadError(index));
    else
        body.AddOptionalFile(field, caption, GetFileName(index), GetFileContent(index), ReadError(index));
}

std::string CCERequest::GetRequestBody(std::string* refusal) const {
    CMultipartBody body;
    for (int i = 0; i < 2; ++i) {
        // The form shows each chain's fields in a group of its own ("Chain 1:"): a refusal names
        // the group and the field's caption in it.
        const std::string n = std::to_string(i + 1), group = "chain " + n + "'s ";
        const char* chain = GetChain(i);
        // Only chain 1's "_" is sent as an empty chain.
        if (i == 0 && chain && std::strcmp(chain, "_") == 0) chain = "";
        // Fields are numbered from 1: for i = 1 they are PDB_ID2, PDBCHAIN2 and UPLOAD_PDBFILE2,
        // with captions such as "chain 2's PDB identifier".
        body.AddField(("PDB_ID" + n).c_str(), (group + "PDB identifier").c_str(), GetPDBId(i));
        body.AddField(("PDBCHAIN" + n).c_str(), (group + "chain ID").c_str(), chain);
        AddFile(body, ("UPLOAD_PDBFILE" + n).c_str(), (group + "user file").c_str(), i);
    }
    body.AddField("OnlyFilename", nullptr, "1");
    body.AddField("B1", nullptr, "Process");
    // The refusal is read before Finish; the body is returned even when refused.
    if (refusal) *refusal = body.GetRefusal();
    return body.Finish();
}
