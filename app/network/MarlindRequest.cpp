// The modelling request's fields and body.
#include "app/network/MarlindRequest.h"

#include "app/network/MultipartBody.h"

void CMarlindRequest::SetPDBFile(const char* path) {
    Set(m_strPDBFile, m_bPDBFile, path);
    Set(m_strPDBContent, m_bPDBContent, nullptr);
}

void CMarlindRequest::SetAlignmentFile(const char* path) {
    Set(m_strAlignFile, m_bAlignFile, path);
    Set(m_strAlignContent, m_bAlignContent, nullptr);
}

std::string CMarlindRequest::GetRequestBody(std::string* refusal) {
    std::string pdbError, alignError;
    // The file is read again at every call: its flag is true only after a successful read, so a
    // missing path or a failed read sends no content, even if an earlier read left text in
    // m_strPDBContent.
    m_bPDBContent = m_bPDBFile && ReadWholeFile(m_strPDBFile.c_str(), &m_strPDBContent, &pdbError);
    m_bAlignContent = m_bAlignFile && ReadWholeFile(m_strAlignFile.c_str(), &m_strAlignContent, &alignError);
    // An empty error text means nothing failed; passing null keeps AddFile from refusing a field
    // whose file was never named.
    auto orNull = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
    CMultipartBody body;
    // Each field's caption as the form shows it.
    body.AddField("PDB_ID", "PDB identifier", Get(m_strPDBId, m_bPDBId));
    // An unset chain still sends a value: "_" rather than an empty field.
    body.AddField("PDBCHAIN", "chain", m_bChain ? m_strChain.c_str() : "_");
    body.AddFile("UPLOAD_PDBFILE", "file in PDB format", Get(m_strPDBFile, m_bPDBFile),
                 Get(m_strPDBContent, m_bPDBContent), orNull(pdbError));
    body.AddField("AlignFormat", "alignment format", Get(m_strFormat, m_bFormat));
    body.AddField("FILEALIGN", "alignment from screen", Get(m_strText, m_bText));
    body.AddFile("UPLOAD_FILEALIGN", "alignment file", Get(m_strAlignFile, m_bAlignFile),
                 Get(m_strAlignContent, m_bAlignContent), orNull(alignError));
    body.AddField("SATemperature", "Sa temperature", Get(m_strTemperature, m_bTemperature));
    body.AddField("SAMaxSteps", "Sa max. number of steps", Get(m_strMaxSteps, m_bMaxSteps));
    body.AddField("OnlyFilename", nullptr, "1");
    body.AddField("B1", nullptr, "Process");
    // Read after every part is added, so the refusal names the first field that broke the body.
    if (refusal) *refusal = body.GetRefusal();
    return body.Finish();
}
