// What a save of an entry's PDB text over the entry's own file would drop or change of it, read from
// the file as it is now and matched line by line against the text.
#include "model/pdb/PDBSaveOver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/FileLineSource.h"
#include "model/pdb/PDBColumns.h"
#include "model/pdb/PDBParser.h"

using pdbcolumns::StartsWith;

namespace {

// Matches the file's lines, in order, with the lines of the text. A line of the text is taken by the
// first line of the file equal to it that is not in a dropped model: a model of an ensemble is held
// by the text when any of its ATOM or HETATM lines is, else every line it took is given back, so that
// the lines models share (TER, ENDMDL) go to the model the text shows.
class CLineMatch {
public:
    explicit CLineMatch(const std::string& text) {
        const std::string_view all(text);
        int index = 0;
        for (size_t start = 0; start < all.size();) {
            size_t end = all.find('\n', start);
            if (end == std::string_view::npos) end = all.size();
            m_text[all.substr(start, end - start)].places.push_back(index++);
            start = end + 1;
        }
    }

    void StartModel() {
        EndModel();
        m_inModel = true;
        ++m_models;
        m_model = CPart();
        m_placesBefore = m_places.size();
        m_taken.clear();
    }

    void EndModel() {
        if (!m_inModel) return;
        m_inModel = false;
        if (m_model.keptAtoms > 0 || (m_model.atoms == 0 && m_model.modelLineKept)) {
            m_shown.push_back(m_models);
            m_outside.unreadable += m_model.unreadable;
            m_outside.cut += m_model.cut;
            m_outside.other += m_model.other;
            return;
        }
        for (CTextLine* line : m_taken) --line->taken;
        m_places.resize(m_placesBefore);
        m_dropped.push_back(m_models);
        m_droppedAtoms += m_model.atoms;
    }

    void Add(const std::string& line, bool unreadable) {
        CPart& part = m_inModel ? m_model : m_outside;
        if (unreadable) {
            ++part.unreadable;
            return;
        }
        const bool atom = StartsWith(line.c_str(), "ATOM") || StartsWith(line.c_str(), "HETATM");
        if (atom) ++part.atoms;
        bool kept = Take(line);
        // The reader keeps the first MAX_LINE characters of a longer record.
        if (!kept && line.size() > static_cast<size_t>(CPDBParser::MAX_LINE) &&
            Take(std::string_view(line).substr(0, CPDBParser::MAX_LINE))) {
            kept = true;
            ++part.cut;
        }
        if (!kept) {
            ++part.other;
            return;
        }
        if (atom) ++part.keptAtoms;
        if (m_inModel && StartsWith(line.c_str(), "MODEL")) part.modelLineKept = true;
    }

    void Finish(SPDBSaveOver* result) {
        EndModel();
        result->models = m_models;
        result->shownModels = m_shown;
        result->droppedModels = m_dropped;
        result->droppedAtomLines = m_droppedAtoms;
        result->unreadableLines = m_outside.unreadable;
        result->cutLines = m_outside.cut;
        result->otherLines = m_outside.other;
        // The lines that keep their order are the longest run of places that rises; the rest move.
        std::vector<int> rising;
        for (int place : m_places) {
            const auto at = std::lower_bound(rising.begin(), rising.end(), place);
            if (at == rising.end())
                rising.push_back(place);
            else
                *at = place;
        }
        result->movedLines = static_cast<int>(m_places.size() - rising.size());
    }

private:
    struct CTextLine {
        std::vector<int> places;  // where the line stands in the text, in order
        size_t taken = 0;         // how many of them lines of the file took
    };
    // The counts of the lines outside any model, or of the model being read.
    struct CPart {
        int atoms = 0, keptAtoms = 0;
        bool modelLineKept = false;
        int unreadable = 0, cut = 0, other = 0;
    };

    bool Take(std::string_view key) {
        const auto found = m_text.find(key);
        if (found == m_text.end() || found->second.taken == found->second.places.size()) return false;
        CTextLine& line = found->second;
        m_places.push_back(line.places[line.taken++]);
        if (m_inModel) m_taken.push_back(&line);
        return true;
    }

    std::unordered_map<std::string_view, CTextLine> m_text;
    std::vector<int> m_places;  // the text's place of each line of the file it holds, in the file's order
    CPart m_outside, m_model;
    bool m_inModel = false;
    int m_models = 0;
    size_t m_placesBefore = 0;          // m_places before the model being read
    std::vector<CTextLine*> m_taken;    // the lines of the text the model being read took
    std::vector<int> m_shown, m_dropped;
    int m_droppedAtoms = 0;
};

// The CRs of the regular file at path (each one ends a line for the reader, alone or before an LF),
// up to maxSize bytes; -1 when it cannot be read through.
int CountCarriageReturns(const std::string& path, long long maxSize) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    int count = 0;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) count = -1;
    std::vector<char> chunk(64 << 10);
    long long bytes = 0;
    while (count >= 0) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got < 0) count = -1;
            break;
        }
        bytes += got;
        if (bytes > maxSize + 1) break;
        count += static_cast<int>(std::count(chunk.data(), chunk.data() + got, '\r'));
    }
    ::close(fd);
    return count;
}

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// "model 2", "models 2 and 3", "models 1, 3 and 5 to 20", "models 2, 4, 6, 8 and 30 more".
std::string ModelList(const std::vector<int>& models) {
    std::vector<std::string> items;
    std::vector<size_t> itemModels;  // how many models each item names
    for (size_t i = 0; i < models.size();) {
        size_t j = i + 1;
        while (j < models.size() && models[j] == models[j - 1] + 1) ++j;
        if (j - i >= 3) {
            items.push_back(std::to_string(models[i]) + " to " + std::to_string(models[j - 1]));
            itemModels.push_back(j - i);
        } else {
            for (size_t k = i; k < j; ++k) {
                items.push_back(std::to_string(models[k]));
                itemModels.push_back(1);
            }
        }
        i = j;
    }
    const size_t most = 5;
    if (items.size() > most) {
        size_t named = 0;
        for (size_t k = 0; k + 1 < most; ++k) named += itemModels[k];
        items.resize(most - 1);
        items.push_back(std::to_string(models.size() - named) + " more");
    }
    std::string text = models.size() == 1 ? "model " : "models ";
    for (size_t k = 0; k < items.size(); ++k)
        text += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
    return text;
}

// "The line of 1tos.pdb", "The 3 other lines of 1tos.pdb".
std::string TheLines(int n, const std::string& file, bool other = false) {
    return n == 1 ? std::string("The ") + (other ? "other " : "") + "line of " + file
                  : "The " + std::to_string(n) + (other ? " other" : "") + " lines of " + file;
}

}  // namespace

bool CPDBSaveOver::Describe(const std::string& path, const std::vector<std::string>& entryFiles,
                            const std::string& text, SPDBSaveOver* saveOver, long long maxSize) {
    struct stat target;
    if (path.empty() || ::stat(path.c_str(), &target) != 0) return false;
    const bool reaches = std::any_of(entryFiles.begin(), entryFiles.end(), [&target](const std::string& file) {
        struct stat info;
        return !file.empty() && ::stat(file.c_str(), &info) == 0 && info.st_dev == target.st_dev &&
               info.st_ino == target.st_ino;
    });
    if (!reaches) return false;
    *saveOver = Compare(path, text, maxSize);
    return true;
}

SPDBSaveOver CPDBSaveOver::Compare(const std::string& path, const std::string& text, long long maxSize) {
    SPDBSaveOver result;
    const size_t slash = path.find_last_of('/');
    result.file = slash == std::string::npos ? path : path.substr(slash + 1);
    CFileLineSource source;
    std::string error;
    if (!source.Open(path.c_str(), &error)) {
        result.unread = error;
        return result;
    }
    if (source.GetFileSize() > maxSize) {
        result.tooLarge = true;
        return result;
    }
    CLineMatch match(text);
    std::string line;
    long long bytes = 0;
    // Lines as the reader takes them: one wider than a record, or with a control character in it,
    // cannot be read; MODEL and ENDMDL records bound the models.
    while (const int got = source.ReadLine(line, CPDBParser::MAX_RECORD_WIDTH)) {
        // A file that grows while it is read is not followed past the size it may have.
        bytes += static_cast<long long>(line.size()) + 1;
        if (bytes > maxSize + 1) {
            result.tooLarge = true;
            return result;
        }
        const bool unreadable = got == 2 || CPDBParser::IsDamagedLine(line);
        if (!unreadable && StartsWith(line.c_str(), "MODEL")) match.StartModel();
        match.Add(line, unreadable);
        if (!unreadable && StartsWith(line.c_str(), "ENDMDL")) match.EndModel();
    }
    result.unread = source.GetReadError();
    if (!result.unread.empty()) return result;
    match.Finish(&result);
    // The reader takes a CR for a line end as it takes an LF, so the lines compare alike; a save
    // writes LF alone, which changes every such line end of the file.
    result.crLineEnds = std::max(0, CountCarriageReturns(path, maxSize));
    return result;
}

std::string CPDBSaveOver::Question(const SPDBSaveOver& s) {
    std::string text;
    if (!s.unread.empty())
        text += s.file + " could not be read to compare it with the text shown (" + s.unread +
                "): it may hold more than the text.\n";
    else if (s.tooLarge)
        text += s.file + " is too large to compare with the text shown: it may hold more than the text.\n";
    if (!s.droppedModels.empty()) {
        text += s.file + " holds " + Count(s.models, "model", "models") + "; the text shown ";
        if (!s.shownModels.empty())
            text += "holds " + ModelList(s.shownModels) + " only.\n";
        else
            text += s.models == 1 ? "does not hold it.\n" : "holds none of them.\n";
        std::string dropped = ModelList(s.droppedModels);
        dropped[0] = 'M';
        text += dropped;
        if (s.droppedAtomLines > 0)
            text += std::string(", with ") + (s.droppedModels.size() == 1 ? "its " : "their ") +
                    Count(s.droppedAtomLines, "ATOM or HETATM line", "ATOM and HETATM lines") + ",";
        text += " would not be written back.\n";
    }
    if (s.unreadableLines > 0)
        text += TheLines(s.unreadableLines, s.file) + " that could not be read would not be written back.\n";
    if (s.otherLines > 0)
        text += TheLines(s.otherLines, s.file, !s.droppedModels.empty() || s.unreadableLines > 0) +
                " missing from the text shown would not be written back.\n";
    if (s.cutLines > 0)
        text += TheLines(s.cutLines, s.file) + " longer than " + std::to_string(CPDBParser::MAX_LINE) +
                " characters would be cut to " + std::to_string(CPDBParser::MAX_LINE) + ".\n";
    if (s.movedLines > 0)
        text += "The text shown puts " + (s.movedLines == 1 ? std::string("a line") : Count(s.movedLines, "", "lines")) +
                " of " + s.file + " in another place" + (s.movedLines == 1 ? ": it" : ": they") +
                " would be saved there.\n";
    if (s.crLineEnds > 0)
        text += (s.crLineEnds == 1 ? std::string("The line end") : "The " + std::to_string(s.crLineEnds) + " line ends") +
                " of " + s.file + " with a CR (CR LF, or CR alone) would be saved as LF.\n";
    return text.empty() ? text : text + "Do you want to replace it?";
}
