// The task that fetches a result of the alignment and modelling server: the result list, then every
// structure and alignment it names, read with the PDB reader and the structure-alignment loader; each
// alignment is joined to the chains of the structures it aligns.
#pragma once

#include <string>

#include "basekit/ProcessControl.h"
#include "model/Vector.h"
#include "model/align/AlignmentLoader.h"
#include "model/pdb/DataFileParser.h"

class CHttpFile;
class CLoadPDBData;

class CLoadNetworkData : public CProcessControl {
public:
    CLoadNetworkData();
    ~CLoadNetworkData() override;

    void SetServer(const char* host) { m_strServer = host ? host : ""; }
    void SetPort(int port) { m_nPort = port; }
    // The get-data script.
    void SetCGI(const char* path) { m_strCGI = path ? path : ""; }
    // The name of the result list on the server.
    void SetRemoteFile(const char* name) { m_strRemoteFile = name ? name : ""; }
    void SetPDBLoader(CLoadPDBData* loader) { m_pPDBLoader = loader; }

    int Process() override;
    void Stop() override;
    void ResetStop() override;
    // Forgets the list and the results (nothing deleted).
    void Clear();

    // The results of the last run; whoever moves them out owns them.
    CVector_CNode* GetMolecules() { return &m_molecules; }
    CVector_CAlignment* GetAlignments() { return &m_alignments; }

    // The URL of a file of the server: the get-data script with the file's name in its query.
    // False (with the reason) when the settings or the name are not fit for a URL.
    bool BuildFileUrl(const std::string& name, std::string* url, std::string* error) const;

private:
    bool Fetch(const std::string& name, CHttpFile& response, const std::string& what);
    // What a failure of a file the result list names says before its reason: the fetch, the
    // file's name and the list ("Error obtaining structure data 1ubq.pdb of the result list r.list").
    std::string DescribeListedFile(const char* failure, const std::string& name) const;
    bool OpenListedFile(const char* name, const char* failure, CHttpFile& response, std::string* sizeLine);
    bool LoadStructures();
    bool LoadAlignments();
    void DeleteResults();
    bool Fail(const std::string& text);

    CDataFileParser m_parser;
    CAlignmentLoader m_alignmentLoader;
    CLoadPDBData* m_pPDBLoader = nullptr;
    std::string m_strRemoteFile;
    std::string m_strServer;
    int m_nPort = 80;
    std::string m_strCGI;
    CVector_CAlignment m_alignments;
    CVector_CNode m_molecules;
};
