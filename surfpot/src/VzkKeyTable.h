// Keyword tables: rows that name an atom, optionally narrowed by chain-end tag, residue, residue number
// and chain, matched against an atom by six key patterns (exact key index or chained hash table).
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

struct CVzkKeyTable {
    // 1-based rows (row 0 unused): atom name (4), chain-end tag (4), residue (4), residue number (4), chain (1)
    std::vector<std::array<std::string, 5>> rows{1};
    std::vector<int> ntabl_ihash;  // first row of each bucket (1..size)
    std::vector<int> hashtblink;   // next row of the same bucket
    std::vector<std::string> trimmedKey{1};       // row keys without trailing blanks and asterisks
    std::vector<std::string> trimmedKeyUpper{1};  // the same upper-cased
    std::unordered_map<std::string, int> firstRowOfKey;  // trimmed key -> lowest row with it
    int size = 0;

    int Count() const { return static_cast<int>(rows.size()) - 1; }
    void AddRow(const std::string& atom, const std::string& tag, const std::string& res,
                const std::string& number, const std::string& chain);
    std::string RowKey(int row) const;
};

// The first n characters without trailing blanks and asterisks.
std::string clean_spacelf(const std::string& text, int n);
void upcase(std::string& text, int n);
// Bucket 1..size of the first n characters (upper-cased in place first); unsigned arithmetic.
int hashcalculator(std::string& text, int n, int size);
void hash_dict_tabl(CVzkKeyTable& table, int size);
// Row of a trimmed key through the hash table (case-insensitive); the row added last wins.
bool find_match_hashtb1(std::string key, const CVzkKeyTable& table, int& row);
// The six key patterns through the hash table; RE is the residue name followed by the chain-end tag.
bool find_match_hashtb2(const std::string& N, const std::string& RE, const std::string& Q,
                        const std::string& T, const CVzkKeyTable& table, int& row);
// The six key patterns matched exactly (case-sensitive) through the key index; the lowest row wins.
bool find_match_word(const std::string& N, const std::string& RE, const std::string& Q,
                     const std::string& T, const CVzkKeyTable& table, int& row);
// 0..9999 as left-justified digits in 4 characters; other numbers give "****" (no number).
std::string conv_numb_to_char(int number);
