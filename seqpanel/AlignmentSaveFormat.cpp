// Choosing the writer of a save from the file name and the chosen file type.
#include "seqpanel/AlignmentSaveFormat.h"

#include <algorithm>
#include <cctype>

#include "model/formats/AlignmentAbstractWriter.h"

namespace {
bool IsWriter(const std::string& name) {
    // An empty name never counts. Any other name counts when the writer factory gives a writer for
    // it.
    return !name.empty() && CAlignmentAbstractWriter::CreateAlignmentWriter(name.c_str()) != nullptr;
}

std::string Lower(std::string text) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

const char* AlignmentSaveFilters() {
    return "fasta (*.fasta);;blc (*.blc);;clustal (*.clustal);;postal (*.postal);;msf (*.msf);;"
           "pfam (*.pfam *.sto *.stockholm);;pir (*.pir);;simple (*.simple);;quorvane (*.quorvane)";
}

std::string AlignmentSaveFilter(const std::string& format) {
    const std::string wanted = Lower(format);
    if (!IsWriter(wanted))
        return std::string();
    const std::string filters = AlignmentSaveFilters();
    // The list is split at each ";;". The first word of each type, "clustal" in "clustal
    // (*.clustal)", is compared with the lowered format.
    for (size_t start = 0; start < filters.size();) {
        const size_t end = std::min(filters.find(";;", start), filters.size());
        const std::string filter = filters.substr(start, end - start);
        if (filter.substr(0, filter.find(' ')) == wanted)
            return filter;
        // Adding 2 steps over ";;". After the last type, end is the string's size, so start passes
        // it and the loop stops.
        start = end + 2;
    }
    return std::string();
}

std::string AlignmentSaveFormat(const std::string& path, const std::string& chosenFilter) {
    // Only '/' separates folders here.
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    // dot > 0 makes a name like ".fasta" count as having no extension.
    const std::string extension = dot != std::string::npos && dot > 0 ? Lower(file.substr(dot + 1)) : std::string();
    if (IsWriter(extension))
        return extension;
    // Only the chosen filter's first word is used, so both "clustal (*.clustal)" and "clustal"
    // give clustal.
    const std::string filter = Lower(chosenFilter.substr(0, chosenFilter.find(' ')));
    if (IsWriter(filter))
        return filter;
    // A Stockholm name is no format's name, so a chosen type (FASTA into fab.sto) goes first.
    return extension == "sto" || extension == "stockholm" ? "pfam" : std::string();
}
