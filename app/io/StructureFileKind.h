// Tells what a file that gave no structure is, from its first bytes, so that the message can say
// why: a gzip-compressed entry (the magic bytes 1f 8b) or an mmCIF file (a "data_" block, loop_ or
// _atom_site items) rather than one in PDB format.
#pragma once

#include <cstddef>
#include <string>

enum class EStructureFileKind { GZIP, MMCIF, OTHER };

// bytes: the start of the file (the first few KB are enough).
EStructureFileKind GetStructureFileKind(const char* bytes, std::size_t size);
// Reads the start of the file; OTHER when it cannot be read.
EStructureFileKind GetStructureFileKind(const std::string& path);

// The message for a file in which no structure was found, naming what it is when that is known.
std::string NoStructureMessage(const std::string& path);
