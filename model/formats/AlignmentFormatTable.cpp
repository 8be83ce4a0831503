// Registration order of the readers (eleven formats) and writers (nine; ce and local are read only).
#include "model/formats/AlignmentFormatTable.h"

#include "model/formats/AlignmentBlcFormat.h"
#include "model/formats/AlignmentCEFormat.h"
#include "model/formats/AlignmentClustalFormat.h"
#include "model/formats/AlignmentFastaFormat.h"
#include "model/formats/AlignmentLocalFormat.h"
#include "model/formats/AlignmentMsfFormat.h"
#include "model/formats/AlignmentPfamFormat.h"
#include "model/formats/AlignmentPirFormat.h"
#include "model/formats/AlignmentQuorvaneFormat.h"
#include "model/formats/AlignmentSimpleFormat.h"

namespace {
// Instantiated once per format, each Make<T, Base> is a plain function matching the entries'
// create pointer, returning a new T already held as its abstract base.
template <class T, class Base> std::unique_ptr<Base> Make() { return std::make_unique<T>(); }
}  // namespace

// Each entry pairs a format name with the factory that makes a fresh reader for it; every call
// returns the same table.
const std::vector<SAlignmentReaderEntry>& AlignmentReaderEntries() {
    using R = CAlignmentAbstractReader;
    // The static table is built on the first call, once even with concurrent callers, and lives
    // until exit, so the returned reference and the name pointers into string literals stay valid.
    static const std::vector<SAlignmentReaderEntry> entries = {
        {"fasta", Make<CAlignmentFastaReader, R>},   {"clustal", Make<CAlignmentClustalReader, R>},
        {"blc", Make<CAlignmentBlcReader, R>},       {"pfam", Make<CAlignmentPfamReader, R>},
        {"postal", Make<CAlignmentPostalReader, R>}, {"quorvane", Make<CAlignmentQuorvaneReader, R>},
        {"msf", Make<CAlignmentMsfReader, R>},       {"pir", Make<CAlignmentPirReader, R>},
        {"simple", Make<CAlignmentSimpleReader, R>}, {"ce", Make<CAlignmentCEReader, R>},
        {"local", Make<CAlignmentLocalReader, R>},
    };
    return entries;
}

const std::vector<SAlignmentWriterEntry>& AlignmentWriterEntries() {
    using W = CAlignmentAbstractWriter;
    // Same scheme as the readers, in its own order; "ce" and "local" have readers only, so they
    // have no entry here.
    static const std::vector<SAlignmentWriterEntry> entries = {
        {"simple", Make<CAlignmentSimpleWriter, W>}, {"blc", Make<CAlignmentBlcWriter, W>},
        {"clustal", Make<CAlignmentClustalWriter, W>}, {"fasta", Make<CAlignmentFastaWriter, W>},
        {"msf", Make<CAlignmentMsfWriter, W>},       {"pfam", Make<CAlignmentPfamWriter, W>},
        {"pir", Make<CAlignmentPirWriter, W>},       {"postal", Make<CAlignmentPostalWriter, W>},
        {"quorvane", Make<CAlignmentQuorvaneWriter, W>},
    };
    return entries;
}
