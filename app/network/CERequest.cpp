// The CE request's fields and body.
#include "app/network/CERequest.h"

#include <cstring>

#include "app/network/MultipartBody.h"

const char* CCERequest::Get(const Text (&texts)[2], int index) {
    if (index < 0 || index > 1 || !texts[index]) return nullptr;
    return texts[index]->c_str();
}

void CCERequest::Set(Text (&texts)[2], const char* text, int index) {
    if (index < 0 || index > 1) return;
    texts[index] = text ? Text(text) : std::nullopt;
}

const char* CCERequest::ReadError(int index) const {
    return m_readError[index].empty() ? nullptr : m_readError[index].c_str();
}

void CCERequest::SetChain(const char* chain, int index) { Set(m_chain, chain, index); }
void CCERequest::SetPDBId(const char* id, int index) { Set(m_id, id, index); }

void CCERequest::SetPDBFile(const char* path, int index, bool chosen) {
    if (index < 0 || index > 1) return;
    m_fileChosen[index] = chosen;
    Set(m_fileName, path, index);
    std::string content;
    m_readError[index].clear();
    const bool read = path && ReadWholeFile(path, &content, &m_readError[index]);
    m_content[index] = read ? Text(std::move(content)) : std::nullopt;
}

void CCERequest::AddFile(CMultipartBody& body, const char* field, int index) const {
    if (m_fileChosen[index])
        body.AddFile(field, GetFileName(index), GetFileContent(index), ReadError(index));
    else
        body.AddOptionalFile(field, GetFileName(index), GetFileContent(index), ReadError(index));
}

std::string CCERequest::GetRequestBody(std::string* refusal) const {
    CMultipartBody body;
    const char* chain1 = GetChain(0);
    body.AddField("PDB_ID1", GetPDBId(0));
    body.AddField("PDBCHAIN1", chain1 && std::strcmp(chain1, "_") == 0 ? "" : chain1);
    AddFile(body, "UPLOAD_PDBFILE1", 0);
    body.AddField("PDB_ID2", GetPDBId(1));
    body.AddField("PDBCHAIN2", GetChain(1));
    AddFile(body, "UPLOAD_PDBFILE2", 1);
    body.AddField("OnlyFilename", "1");
    body.AddField("B1", "Process");
    if (refusal) *refusal = body.GetRefusal();
    return body.Finish();
}
