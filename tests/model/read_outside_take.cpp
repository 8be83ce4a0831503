// Reads a byte of an arena's block that no live take holds (argument: past-take, the byte right after
// a take, in its red zone, with a second take following it; fresh-block, a byte of a new block beyond
// its first take; destroyed, a byte a take handed out, read after its arena was destroyed). Built in
// the sanitizer build alone, where the read must be reported, as a read past a heap object, into
// memory never allocated or of freed memory is.
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/BlockArena.h"

int main(int argc, char** argv) {
    const char* what = argc > 1 ? argv[1] : "";
    auto arena = std::make_unique<CBlockArena>();
    const unsigned char* byte = nullptr;
    if (!std::strcmp(what, "past-take")) {
        // 24 bytes, 8-aligned, then 8 more: without a red zone the second take would start at byte 24.
        auto* first = static_cast<unsigned char*>(arena->Take(24, 8));
        auto* second = static_cast<unsigned char*>(arena->Take(8, 8));
        std::memset(first, 1, 24);
        std::memset(second, 2, 8);
        byte = first + 24;
    } else if (!std::strcmp(what, "fresh-block")) {
        // The first take of a new block (of 4 KB at least); 64 bytes on lie well beyond its red zone.
        auto* first = static_cast<unsigned char*>(arena->Take(16, 16));
        std::memset(first, 1, 16);
        if (arena->GetReservedBytes() < 128) return std::fprintf(stderr, "block too small\n"), 2;
        byte = first + 64;
    } else if (!std::strcmp(what, "destroyed")) {
        // What a deleted molecule leaves: its objects' memory, given back with the arena.
        auto* taken = static_cast<unsigned char*>(arena->Take(16, 16));
        std::memset(taken, 1, 16);
        arena.reset();
        byte = taken;
    } else {
        return std::fprintf(stderr, "usage: read_outside_take past-take|fresh-block|destroyed\n"), 2;
    }
    // volatile: the read must happen, whatever the optimiser knows about the bytes.
    const int value = *static_cast<const volatile unsigned char*>(byte);
    std::printf("%s: a byte outside every take read back unreported: %d\n", what, value);
    return 0;
}
