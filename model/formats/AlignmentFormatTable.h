// The alignment formats the system reads and writes, in registration order, with their factories.
#pragma once

#include <memory>
#include <vector>

class CAlignmentAbstractReader;
class CAlignmentAbstractWriter;

struct SAlignmentReaderEntry {
    const char* name;
    std::unique_ptr<CAlignmentAbstractReader> (*create)();
};

struct SAlignmentWriterEntry {
    const char* name;
    std::unique_ptr<CAlignmentAbstractWriter> (*create)();
};

const std::vector<SAlignmentReaderEntry>& AlignmentReaderEntries();
const std::vector<SAlignmentWriterEntry>& AlignmentWriterEntries();
