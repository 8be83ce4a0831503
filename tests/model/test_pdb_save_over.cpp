// A save of an entry's PDB text over its own file: what the file holds that the text does not, read
// from the file as it is now against the text the reader kept, and the question that names it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "model/pdb/PDBSaveOver.h"
#include "test_pdb_files.h"
#include "tests/app/file_helpers.h"

using namespace pdbtest;

namespace {

// The bytes the text window saves for a molecule: its kept lines, each with a line end.
std::string SavedText(const CMolecule& molecule) {
    std::string text;
    for (int k = 0; molecule.GetData() && k < molecule.GetData()->Size(); ++k)
        text += std::string(molecule.GetData()->Get(k)) + '\n';
    return text;
}

// The text of molecule index of file as read in the given way.
std::string ReadAs(const std::string& file, bool allModels, int model, int index) {
    const Molecules molecules = Load(file, allModels, model);
    return index < static_cast<int>(molecules.size()) ? SavedText(*molecules[static_cast<size_t>(index)])
                                                      : std::string();
}

// The facts that matter, in one line, so that a table row shows what differs.
std::string Facts(const SPDBSaveOver& s) {
    auto list = [](const std::vector<int>& v) {
        std::string text;
        for (int n : v) text += (text.empty() ? "" : ",") + std::to_string(n);
        return "{" + text + "}";
    };
    return "models " + std::to_string(s.models) + " shown " + list(s.shownModels) + " dropped " +
           list(s.droppedModels) + " atoms " + std::to_string(s.droppedAtomLines) + " unreadable " +
           std::to_string(s.unreadableLines) + " cut " + std::to_string(s.cutLines) + " other " +
           std::to_string(s.otherLines) + " moved " + std::to_string(s.movedLines) +
           (s.crLineEnds ? " cr " + std::to_string(s.crLineEnds) : "") +
           (s.unread.empty() ? "" : " unread " + s.unread) + (s.tooLarge ? " too large" : "");
}

class CTempFolder {
public:
    CTempFolder() {
        char pattern[] = "/tmp/zentrio_pdbsave_XXXXXX";
        if (mkdtemp(pattern)) m_path = pattern;
    }
    ~CTempFolder() { CFolderRemovedAtScopeEnd removed(m_path); }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    bool Valid() const { return !m_path.empty(); }

private:
    std::string m_path;
};

}  // namespace

// The file as it is now against the text the reader kept of it: a model the text does not hold is
// named with its ATOM and HETATM lines, other lines the text lacks are counted by why.
TEST(PDBSaveOver, TheFileIsComparedWithTheTextTheReaderKept) {
    CTempFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string tos = ReadTestFile("1tos.pdb"), ubq = ReadTestFile("1ubq.pdb");
    ASSERT_FALSE(tos.empty());
    ASSERT_FALSE(ubq.empty());
    // The same lines with CR LF line ends, and one with a CR alone: the reader reads them alike.
    std::string ubqCrLf;
    for (char c : ubq) ubqCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string oneCr = "HEADER    TEST\r" + AtomLine("ATOM", 1, "N", "MET", 'A', 1, 1, 2, 3) + "\nEND\n";
    // A line with a NUL, one wider than a record and one cut by the reader; a HELIX record after the
    // atoms, which the reader puts with the header records before them.
    const std::string damaged = "HEADER    TEST\n" + AtomLine("ATOM", 1, "N", "MET", 'A', 1, 1, 2, 3) + "\n" +
                                std::string("REMARK 1 a\0b\n", 13) + "REMARK 2 " + std::string(2000, 'w') + "\n" +
                                "REMARK 3 " + std::string(300, 'c') + "\n" +
                                AtomLine("ATOM", 2, "CA", "MET", 'A', 1, 2, 2, 3) + "\n" +
                                "HELIX    1   1 MET A    1  MET A    1  1\n" +
                                AtomLine("ATOM", 3, "C", "MET", 'A', 1, 3, 2, 3) + "\nEND\n";
    const struct {
        const char* what;
        std::string file;  // the file as it is on disk now
        std::string text;  // the text a save would write
        std::string facts;
    } cases[] = {
        {"one model, as read", ubq, ReadAs(ubq, false, 1, 0),
         "models 0 shown {} dropped {} atoms 0 unreadable 0 cut 0 other 0 moved 0"},
        {"no line end after the last line", ubq.substr(0, ubq.size() - 1), ReadAs(ubq, false, 1, 0),
         "models 0 shown {} dropped {} atoms 0 unreadable 0 cut 0 other 0 moved 0"},
        {"CR LF line ends", ubqCrLf, ReadAs(ubqCrLf, false, 1, 0),
         "models 0 shown {} dropped {} atoms 0 unreadable 0 cut 0 other 0 moved 0 cr 983"},
        {"a CR alone", oneCr, ReadAs(oneCr, false, 1, 0),
         "models 0 shown {} dropped {} atoms 0 unreadable 0 cut 0 other 0 moved 0 cr 1"},
        // 1tos: 3 models of 141 ATOM lines each, their TER and ENDMDL lines alike.
        {"model 1 read alone", tos, ReadAs(tos, false, 1, 0),
         "models 3 shown {1} dropped {2,3} atoms 282 unreadable 0 cut 0 other 0 moved 0"},
        {"model 3 read alone", tos, ReadAs(tos, false, 3, 0),
         "models 3 shown {3} dropped {1,2} atoms 282 unreadable 0 cut 0 other 0 moved 0"},
        {"model 2 of all", tos, ReadAs(tos, true, 1, 1),
         "models 3 shown {2} dropped {1,3} atoms 282 unreadable 0 cut 0 other 0 moved 0"},
        // Another entry's text over it: none of its models, none of its 163 lines outside them.
        {"another entry's text", tos, ReadAs(ubq, false, 1, 0),
         "models 3 shown {} dropped {1,2,3} atoms 423 unreadable 0 cut 0 other 163 moved 0"},
        // A line added to the file since it was read.
        {"a line added since", ubq + "REMARK 999 ADDED LATER\n", ReadAs(ubq, false, 1, 0),
         "models 0 shown {} dropped {} atoms 0 unreadable 0 cut 0 other 1 moved 0"},
        {"lines the reader could not read, cut or moved", damaged, ReadAs(damaged, false, 1, 0),
         "models 0 shown {} dropped {} atoms 0 unreadable 2 cut 1 other 0 moved 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        const std::string path = dir.File("entry.pdb");
        WriteFile(path, c.file);
        EXPECT_EQ(Facts(CPDBSaveOver::Compare(path, c.text)), c.facts);
    }
}

// The question names each thing the save would drop or change, in the file's own terms.
TEST(PDBSaveOver, TheQuestionNamesTheModelsAndLinesTheFileWouldLose) {
    auto facts = [](int models, std::vector<int> shown, std::vector<int> dropped, int atoms) {
        SPDBSaveOver s;
        s.file = "1tos.pdb";
        s.models = models;
        s.shownModels = std::move(shown);
        s.droppedModels = std::move(dropped);
        s.droppedAtomLines = atoms;
        return s;
    };
    auto lines = [](int unreadable, int cut, int other, int moved) {
        SPDBSaveOver s;
        s.file = "x.pdb";
        s.unreadableLines = unreadable;
        s.cutLines = cut;
        s.otherLines = other;
        s.movedLines = moved;
        return s;
    };
    SPDBSaveOver unread;
    unread.file = "x.pdb";
    unread.unread = "Input/output error";
    SPDBSaveOver large;
    large.file = "x.pdb";
    large.tooLarge = true;
    SPDBSaveOver crlf;
    crlf.file = "x.pdb";
    crlf.crLineEnds = 1434;
    SPDBSaveOver oneCr = crlf;
    oneCr.crLineEnds = 1;
    SPDBSaveOver both = facts(3, {1}, {2, 3}, 282);
    both.unreadableLines = 1;
    both.otherLines = 2;
    const struct {
        SPDBSaveOver saveOver;
        std::string question;
    } cases[] = {
        {SPDBSaveOver{}, ""},
        {facts(3, {1}, {2, 3}, 282),
         "1tos.pdb holds 3 models; the text shown holds model 1 only.\n"
         "Models 2 and 3, with their 282 ATOM and HETATM lines, would not be written back.\n"},
        {facts(2, {2}, {1}, 1), "1tos.pdb holds 2 models; the text shown holds model 2 only.\n"
                                "Model 1, with its 1 ATOM or HETATM line, would not be written back.\n"},
        {facts(20, {1}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 2679),
         "1tos.pdb holds 20 models; the text shown holds model 1 only.\n"
         "Models 2 to 20, with their 2679 ATOM and HETATM lines, would not be written back.\n"},
        {facts(13, {1, 3}, {2, 4, 6, 8, 10, 11, 12, 13}, 0),
         "1tos.pdb holds 13 models; the text shown holds models 1 and 3 only.\n"
         "Models 2, 4, 6, 8 and 10 to 13 would not be written back.\n"},
        {facts(14, {1}, {2, 4, 6, 8, 10, 12, 14}, 0), "1tos.pdb holds 14 models; the text shown holds model 1 only.\n"
                                                      "Models 2, 4, 6, 8 and 3 more would not be written back.\n"},
        {facts(3, {}, {1, 2, 3}, 423), "1tos.pdb holds 3 models; the text shown holds none of them.\n"
                                       "Models 1 to 3, with their 423 ATOM and HETATM lines, would not be written back.\n"},
        {facts(1, {}, {1}, 5), "1tos.pdb holds 1 model; the text shown does not hold it.\n"
                               "Model 1, with its 5 ATOM and HETATM lines, would not be written back.\n"},
        {both, "1tos.pdb holds 3 models; the text shown holds model 1 only.\n"
               "Models 2 and 3, with their 282 ATOM and HETATM lines, would not be written back.\n"
               "The line of 1tos.pdb that could not be read would not be written back.\n"
               "The 2 other lines of 1tos.pdb missing from the text shown would not be written back.\n"},
        {lines(2, 0, 1, 0), "The 2 lines of x.pdb that could not be read would not be written back.\n"
                            "The other line of x.pdb missing from the text shown would not be written back.\n"},
        {lines(0, 3, 4, 0), "The 4 lines of x.pdb missing from the text shown would not be written back.\n"
                            "The 3 lines of x.pdb longer than 201 characters would be cut to 201.\n"},
        {lines(0, 1, 0, 1), "The line of x.pdb longer than 201 characters would be cut to 201.\n"
                            "The text shown puts a line of x.pdb in another place: it would be saved there.\n"},
        {lines(0, 0, 0, 5), "The text shown puts 5 lines of x.pdb in another place: they would be saved there.\n"},
        {unread, "x.pdb could not be read to compare it with the text shown (Input/output error): it may hold "
                 "more than the text.\n"},
        {crlf, "The 1434 line ends of x.pdb with a CR (CR LF, or CR alone) would be saved as LF.\n"},
        {oneCr, "The line end of x.pdb with a CR (CR LF, or CR alone) would be saved as LF.\n"},
        {large, "x.pdb is too large to compare with the text shown: it may hold more than the text.\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPDBSaveOver::Question(c.saveOver), c.question.empty() ? "" : c.question + "Do you want to replace it?");
}

// The entry's file is known under any name that reaches it now; a file that cannot be read, or is
// too large to read, or is no file, is reported, never waited on.
TEST(PDBSaveOver, TheEntrysFileIsReachedUnderAnyNameAndReadSafely) {
    CTempFolder dir;
    ASSERT_TRUE(dir.Valid());
    const std::string tos = ReadTestFile("1tos.pdb"), entry = dir.File("1tos.pdb");
    WriteFile(entry, tos);
    WriteFile(dir.File("copy.pdb"), tos);
    ASSERT_EQ(::link(entry.c_str(), dir.File("second.pdb").c_str()), 0);
    ASSERT_EQ(::symlink("1tos.pdb", dir.File("link.pdb").c_str()), 0);
    const std::string text = ReadAs(tos, false, 1, 0);
    const struct {
        const char* name;
        bool reaches;
    } names[] = {{"1tos.pdb", true}, {"second.pdb", true}, {"link.pdb", true}, {"copy.pdb", false},
                 {"missing.pdb", false}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        SPDBSaveOver saveOver;
        ASSERT_EQ(CPDBSaveOver::Describe(dir.File(n.name), {"", dir.File("missing.pdb"), entry}, text, &saveOver),
                  n.reaches);
        if (n.reaches) {
            EXPECT_EQ(saveOver.file, n.name);
            EXPECT_EQ(saveOver.droppedModels, (std::vector<int>{2, 3}));
        }
    }

    // A FIFO would block a reader that waits for a writer; a sparse file past the size compared is
    // not read; a line of megabytes is skipped past, never held.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0700), 0);
    WriteFile(dir.File("huge.pdb"), "");
    ASSERT_EQ(::truncate(dir.File("huge.pdb").c_str(), CPDBSaveOver::MAX_COMPARED_SIZE + 1), 0);
    WriteFile(dir.File("long.pdb"), std::string(8 << 20, 'x'));
    const struct {
        const char* name;
        std::string facts;
    } files[] = {
        {"fifo", "models 0 shown {} dropped {} atoms 0 unreadable 0 cut 0 other 0 moved 0 unread not a regular file"},
        {"folder", "models 0 shown {} dropped {} atoms 0 unreadable 0 cut 0 other 0 moved 0 unread Is a directory"},
        {"missing.pdb",
         "models 0 shown {} dropped {} atoms 0 unreadable 0 cut 0 other 0 moved 0 unread No such file or directory"},
        {"huge.pdb", "models 0 shown {} dropped {} atoms 0 unreadable 0 cut 0 other 0 moved 0 too large"},
        {"long.pdb", "models 0 shown {} dropped {} atoms 0 unreadable 1 cut 0 other 0 moved 0"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Facts(CPDBSaveOver::Compare(dir.File(f.name), text)), f.facts);
    }
}
