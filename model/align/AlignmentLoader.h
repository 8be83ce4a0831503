// Reads the sectioned text of a pairwise structure-alignment run (HEADER__, ALIGNMENT__, FUNCTION__)
// from a line source and builds a CAlignment of runs.
#pragma once

#include <memory>
#include <string>

#include "model/align/Alignment.h"

class CDataSource;

class CAlignmentLoader {
public:
    CAlignmentLoader();
    virtual ~CAlignmentLoader();
    CAlignmentLoader(const CAlignmentLoader&) = delete;
    CAlignmentLoader& operator=(const CAlignmentLoader&) = delete;

    // The source of the next Parse; not owned.
    void SetSource(CDataSource* source) { m_pSource = source; }
    // Reads the whole source into a new alignment; nothing without a source.
    void Parse();
    // Hands the alignment built by the last Parse to the caller (null before the first Parse or when
    // it was taken already).
    std::unique_ptr<CAlignment> GetAlignment() { return std::move(m_pAlignment); }
    // False when the last Parse met the end of the source inside the alignment section, before its
    // closing mark: the runs read up to there are kept, but the text was cut.
    bool IsAlignmentComplete() const { return m_complete; }

private:
    bool ReadLine(std::string& line);
    void ReadHeader();
    void ReadSources();
    void ReadValues();
    void ReadAlignment();
    void SkipTo(const char* mark);
    void ReadPair(const std::string& first, const std::string& second);
    void CloseRun();

    std::unique_ptr<CAlignment> m_pAlignment;
    std::unique_ptr<CAlignmentElement> m_pCurrent; // the run in progress
    int m_column = 0;
    CDataSource* m_pSource = nullptr;
    bool m_complete = true;
};
