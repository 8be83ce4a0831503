// A stand-in for the external structure-alignment program, for tests and for trying the command:
//     pelagor FILE1 CHAIN1 FILE2 CHAIN2 DIR -o STEM
// copies the two structure files to STEM.file1 and STEM.file2 and writes STEM.align, which aligns
// the CA residues of the two chains one to one from their starts (chain "_" is the first chain of
// the file). PELAGOR_STANDIN_MODE picks a behaviour: success (default), no-outputs (exit 0 without
// writing), slow (writes STEM.running, then sleeps a minute), malformed (an alignment without
// sections), absent-chain (an alignment naming chain Q of the second structure), fail (exit status 3).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One letter per CA atom of chain (the first chain met when chain is "_").
std::string ChainSequence(const std::string& text, std::string chain) {
    static const std::map<std::string, char> letters = {
        {"ALA", 'A'}, {"ARG", 'R'}, {"ASN", 'N'}, {"ASP", 'D'}, {"CYS", 'C'}, {"GLN", 'Q'}, {"GLU", 'E'},
        {"GLY", 'G'}, {"HIS", 'H'}, {"ILE", 'I'}, {"LEU", 'L'}, {"LYS", 'K'}, {"MET", 'M'}, {"PHE", 'F'},
        {"PRO", 'P'}, {"SER", 'S'}, {"THR", 'T'}, {"TRP", 'W'}, {"TYR", 'Y'}, {"VAL", 'V'}};
    std::istringstream in(text);
    std::string line, sequence, lastResidue;
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "ENDMDL") == 0) break;
        if (line.size() < 27 || line.compare(0, 4, "ATOM") != 0 || line.compare(12, 4, " CA ") != 0) continue;
        std::string id(1, line[21]);
        if (chain == "_") chain = id;
        if (id != chain) continue;
        std::string residue = line.substr(22, 5);
        if (residue == lastResidue) continue;
        lastResidue = residue;
        auto it = letters.find(line.substr(17, 3));
        sequence += it == letters.end() ? 'X' : it->second;
    }
    return sequence;
}

std::string FirstChain(const std::string& text, const std::string& chain) {
    if (chain != "_") return chain;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 21 && line.compare(0, 4, "ATOM") == 0) return std::string(1, line[21]);
    return "A";
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 8 || std::strcmp(argv[6], "-o") != 0) {
        std::cerr << "usage: pelagor FILE1 CHAIN1 FILE2 CHAIN2 DIR -o STEM\n";
        return 2;
    }
    const char* modeText = std::getenv("PELAGOR_STANDIN_MODE");
    const std::string mode = modeText ? modeText : "success";
    const std::string file1 = argv[1], file2 = argv[3], stem = argv[7];
    const std::string chain1 = argv[2], chain2 = argv[4];
    if (mode == "fail") return 3;
    if (mode == "no-outputs") return 0;
    if (mode == "slow") {
        // A test that cancels the run waits for this file: the program is running.
        std::ofstream(stem + ".running").close();
        std::this_thread::sleep_for(std::chrono::seconds(60));
    }
    const std::string text1 = ReadAll(file1), text2 = ReadAll(file2);
    if (text1.empty() || text2.empty()) {
        std::cerr << "pelagor: cannot read the structures\n";
        return 1;
    }
    std::ofstream(stem + ".file1", std::ios::binary) << text1;
    std::ofstream(stem + ".file2", std::ios::binary) << text2;
    std::ofstream align(stem + ".align");
    if (mode == "malformed") {
        align << "this is no alignment\n1 ABC\n";
        return 0;
    }
    const std::string id1 = FirstChain(text1, chain1);
    const std::string id2 = mode == "absent-chain" ? "Q" : FirstChain(text2, chain2);
    const std::string seq1 = ChainSequence(text1, id1), seq2 = ChainSequence(text2, id2);
    const size_t length = std::min(seq1.size(), seq2.size());
    align << "HEADER__\n SOURCES__\n  FILE1: " << file1 << "\n  CHAIN1: " << id1 << "\n  SIZE1: " << seq1.size()
          << "\n  FILE2: " << file2 << "\n  CHAIN2: " << id2 << "\n  SIZE2: " << seq2.size()
          << "\n __SOURCES\n VALUES__\n  LENGTH: " << length << "\n __VALUES\n__HEADER\nALIGNMENT__\n";
    for (size_t start = 0; start < length; start += 60) {
        size_t n = std::min<size_t>(60, length - start);
        align << start + 1 << ' ' << seq1.substr(start, n) << '\n' << start + 1 << ' ' << seq2.substr(start, n) << '\n';
    }
    align << "__ALIGNMENT\n";
    return 0;
}
