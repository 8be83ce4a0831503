// Which of the nine written alignment formats a save uses: the file's extension when a writer knows
// it, else the format of the file type chosen in the save dialog, else pfam for Stockholm's extensions.
#pragma once

#include <string>

// The save dialog's file types, "fasta (*.fasta);;blc (*.blc);;...", in the editor's order; pfam's
// also shows Stockholm files (*.sto, *.stockholm), which it reads and writes.
const char* AlignmentSaveFilters();
// The file type of the named format (any case), "clustal (*.clustal)"; empty when no writer has it.
std::string AlignmentSaveFilter(const std::string& format);
// The format for path: its extension (any case) when a writer has that name, else the format named by
// the chosen filter ("clustal (*.clustal)" or just "clustal"), else pfam for a name ending in .sto or
// .stockholm; empty when none of them names a writer.
std::string AlignmentSaveFormat(const std::string& path, const std::string& chosenFilter);
