// Entries of a server's result list: the structures and the alignments it names, each with the
// file the result is fetched from.
#pragma once

#include <string>

// One entry of a result list: the name of the file that holds the result, and a free slot
// where the caller may hang what it loaded from that file.
class CDataEntity {
public:
    explicit CDataEntity(const char* sourceFileName);
    virtual ~CDataEntity() = default;
    CDataEntity(const CDataEntity&) = delete;
    CDataEntity& operator=(const CDataEntity&) = delete;

    // The file name, or null when none was given.
    const char* GetSourceFileName() const;
    void SetResult(void* result) { m_result = result; }
    void* GetResult() const { return m_result; }

protected:
    // A copied text that remembers whether it was given at all (a null pointer).
    class COptionalText {
    public:
        explicit COptionalText(const char* text) : m_isSet(text != nullptr), m_text(text ? text : "") {}
        const char* Get() const { return m_isSet ? m_text.c_str() : nullptr; }

    private:
        bool m_isSet;
        std::string m_text;
    };

private:
    COptionalText m_sourceFileName;
    void* m_result = nullptr;
};

// A structure named by the list: its file and its ID.
class CStructureDataEntity : public CDataEntity {
public:
    CStructureDataEntity(const char* sourceFileName, const char* id);
    const char* GetID() const { return m_id.Get(); }

private:
    COptionalText m_id;
};

// A pairwise alignment named by the list: its file, the two structures and their chains.
class CAlignmentDataEntity : public CDataEntity {
public:
    CAlignmentDataEntity(const char* sourceFileName, const char* firstStructure, const char* secondStructure,
                         const char* chainId1, const char* chainId2);
    const char* GetFirstStructure() const { return m_firstStructure.Get(); }
    const char* GetSecondStructure() const { return m_secondStructure.Get(); }
    const char* GetChainID1() const { return m_chainId1.Get(); }
    const char* GetChainID2() const { return m_chainId2.Get(); }

private:
    COptionalText m_firstStructure;
    COptionalText m_secondStructure;
    COptionalText m_chainId1;
    COptionalText m_chainId2;
};
