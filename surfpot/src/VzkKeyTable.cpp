// Atom-key matching of the data tables.
#include "VzkKeyTable.h"

#include "VzkText.h"

#include <cstdint>

// Each row stores its five fields, with an empty chain stored as one blank. The row key is cut to
// 17 characters, matching the 4+4+4+4+1 layout the header gives for rows. Trailing blanks and
// asterisks are then trimmed from it. Because emplace never overwrites, firstRowOfKey keeps the
// lowest row of a repeated key. The upper-cased copy serves the hash lookup and the trimmed copy
// serves the exact lookup.
void CVzkKeyTable::AddRow(const std::string& atom, const std::string& tag, const std::string& res,
                          const std::string& number, const std::string& chain)
{
    rows.push_back({Name4(atom), Name4(tag), Name4(res), Name4(number), chain.empty() ? " " : chain.substr(0, 1)});
    std::string key = clean_spacelf(RowKey(Count()), 17);
    trimmedKey.push_back(key);
    firstRowOfKey.emplace(key, Count());
    upcase(key, static_cast<int>(key.size()));
    trimmedKeyUpper.push_back(key);
}

std::string CVzkKeyTable::RowKey(int row) const
{
    const auto& r = rows[row];
    return r[0] + r[1] + r[2] + r[3] + r[4];
}

// A number past the end of the text keeps the whole text. For example, "CA  *" becomes "CA".
std::string clean_spacelf(const std::string& text, int n)
{
    std::string s = text.substr(0, static_cast<size_t>(n));
    size_t end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '*'))
        --end;
    return s.substr(0, end);
}

void upcase(std::string& text, int n)
{
    for (int i = 0; i < n && i < static_cast<int>(text.size()); ++i)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

// Each character counts as its place in the alphabet plus one, and characters outside the alphabet
// count 0. For example, "CA" gives C=15 and A=13, so h = 3*1+15 = 18, then 3*18+13 = 67, and size
// 10 gives bucket 67%10+1 = 8. The size must be positive.
int hashcalculator(std::string& text, int n, int size)
{
    static const std::string alphabet = " *0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    upcase(text, n);
    // unsigned arithmetic: long keys wrap instead of overflowing into a negative bucket
    uint32_t h = 1;
    for (int i = 0; i < n && i < static_cast<int>(text.size()); ++i) {
        size_t p = alphabet.find(text[i]);
        uint32_t pos = p == std::string::npos ? 0u : static_cast<uint32_t>(p + 1);
        h = 3u * h + pos;
    }
    return static_cast<int>(h % static_cast<uint32_t>(size)) + 1;
}

// Only rows present at this call are indexed. Lookups before the first call find nothing, because
// size is 0.
void hash_dict_tabl(CVzkKeyTable& table, int size)
{
    table.size = size;
    table.ntabl_ihash.assign(size + 1, 0);
    table.hashtblink.assign(table.rows.size(), 0);
    for (int row = 1; row <= table.Count(); ++row) {
        std::string key = table.trimmedKeyUpper[row];
        int n = static_cast<int>(key.size());
        int b = hashcalculator(key, n, size);
        // The new row is pushed onto the front of its bucket, so a later row with the same key is
        // reached first.
        table.hashtblink[row] = table.ntabl_ihash[b];
        table.ntabl_ihash[b] = row;
    }
}

// The key is taken by value because hashcalculator upper-cases it in place. Keys that share a
// bucket are told apart by comparing the whole key.
bool find_match_hashtb1(std::string key, const CVzkKeyTable& table, int& row)
{
    row = 0;
    if (table.size <= 0)
        return false;
    int n = static_cast<int>(key.size());
    int b = hashcalculator(key, n, table.size);
    for (int r = table.ntabl_ihash[b]; r != 0; r = table.hashtblink[r]) {
        if (table.trimmedKeyUpper[r] == key) {
            row = r;
            return true;
        }
    }
    return false;
}

// The six patterns with their lengths before trimming, most specific first.
static std::array<std::string, 6> Patterns(const std::string& N, const std::string& RE, const std::string& Q,
                                           const std::string& T)
{
    // The first four characters of RE are the residue name and the rest is the tag. In patterns 1,
    // 2 and 4 the tag slot is blank, so those patterns only reach rows that have no tag.
    std::string n = Name4(N), r = Name4(RE.substr(0, std::min<size_t>(4, RE.size())));
    std::string e = RE.size() > 4 ? Name4(RE.substr(4)) : std::string("    ");
    std::string q = Name4(Q), t = T.empty() ? std::string(" ") : T.substr(0, 1);
    const std::string blank4 = "    ";
    return {n + blank4 + r + q + t, n + blank4 + r + q, n + e + r, n + blank4 + r, n + e, n};
}

bool find_match_hashtb2(const std::string& N, const std::string& RE, const std::string& Q,
                        const std::string& T, const CVzkKeyTable& table, int& row)
{
    for (const std::string& p : Patterns(N, RE, Q, T)) {
        // Patterns are trimmed the same way as row keys. The first pattern that matches wins, so a
        // row naming the residue number and chain beats a row naming only the residue.
        std::string key = clean_spacelf(p, static_cast<int>(p.size()));
        upcase(key, static_cast<int>(key.size()));
        if (find_match_hashtb1(key, table, row))
            return true;
    }
    row = 0;
    return false;
}

bool find_match_word(const std::string& N, const std::string& RE, const std::string& Q,
                     const std::string& T, const CVzkKeyTable& table, int& row)
{
    for (const std::string& p : Patterns(N, RE, Q, T)) {
        const auto found = table.firstRowOfKey.find(clean_spacelf(p, static_cast<int>(p.size())));
        if (found != table.firstRowOfKey.end()) {
            row = found->second;
            return true;
        }
    }
    row = 0;
    return false;
}

std::string conv_numb_to_char(int number)
{
    // The "****" sits inside pattern 1 but is trimmed from the end of pattern 2, which makes
    // pattern 2 the same as pattern 4.
    if (number < 0 || number > 9999)
        return "****";
    return Name4(std::to_string(number));
}
