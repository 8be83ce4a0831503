// The whole-process and cold-load figures of the load benchmark: a program that reads one PDB file
// the way the application does (every model with "all", else the first), builds the trees with
// bonds, secondary structure, hydrogen bonds and axes, frees them and exits. It prints on stdout
// what the first load of a fresh process costs, measured inside it: "seconds atoms heap_bytes
// minor_faults text_bytes" (the load's wall time, the atoms read, the heap bytes the molecules keep,
// the page faults the load took, and of the kept bytes those of the file's text).
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "model/FileLineSource.h"
#include "model/BlockArena.h"
#include "model/Molecule.h"
#include "model/pdb/PDBParser.h"
#include "KeptText.h"

namespace {

long MinorFaults() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Bytes in use: the heap arena's, those of heap blocks mapped on their own, and the molecules'
// blocks mapped outside the heap.
size_t HeapBytes() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + CBlockArena::GetMappedBytes();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: load_entry FILE [all]\n");
        return 2;
    }
    const size_t heapBefore = HeapBytes();
    const long faultsBefore = MinorFaults();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<CMolecule>> molecules;
    double seconds = 0;
    long faults = 0;
    {
        CFileLineSource source;
        std::string error;
        if (!source.Open(argv[1], &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
            return 1;
        }
        CPDBParser parser;
        parser.SetSource(&source);
        parser.SetSize(static_cast<int>(source.GetFileSize()));
        parser.SetAllNMRMode(argc > 2 && std::strcmp(argv[2], "all") == 0);
        parser.SetNMRModel(1);
        // The parser prints its timings on stdout; this program's figures follow on a line of
        // their own.
        parser.Parse();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        faults = MinorFaults() - faultsBefore;
        for (int i = 0; i < parser.GetMolecules()->Size(); ++i)
            molecules.emplace_back(static_cast<CMolecule*>(parser.GetMolecules()->Get(i)));
    }
    // The source and the parser are gone with their buffers; the molecules are what stays.
    const size_t kept = HeapBytes() - heapBefore;
    int atoms = 0;
    for (auto& molecule : molecules) atoms += molecule->CountAtoms();
    std::printf("\n%.6f %d %zu %ld %zu\n", seconds, atoms, kept, faults, KeptTextBytes(molecules));
    molecules.clear();
    return atoms > 0 ? 0 : 1;
}
