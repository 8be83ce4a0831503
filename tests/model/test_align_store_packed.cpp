// The store keeps rows one byte per cell while they hold only plain words and unpacks them into words
// when they do not. Random filling is checked cell by cell against a plain grid of words, whatever
// representation each row ends in, also after copying from a store that is then deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/align/AlignmentStore.h"

namespace {

// The plain grid: each row's received words; cells past them are gaps.
struct SReference {
    std::vector<std::vector<int>> rows;
    // Like the store, a run that leaves no cell inside the grid creates no row.
    void Put(int column, int row, const std::vector<int>& words) {
        if (words.empty() || column + static_cast<int>(words.size()) <= 0) return;
        if (static_cast<int>(rows.size()) <= row) rows.resize(static_cast<size_t>(row) + 1);
        for (size_t i = 0; i < words.size(); ++i) {
            const int c = column + static_cast<int>(i);
            if (c < 0) continue;
            std::vector<int>& line = rows[static_cast<size_t>(row)];
            if (static_cast<int>(line.size()) <= c) line.resize(static_cast<size_t>(c) + 1, CAlignmentStore::GAP_SYMBOL);
            line[static_cast<size_t>(c)] = words[i];
        }
    }
    int Columns() const {
        size_t width = 0;
        for (const auto& line : rows) width = std::max(width, line.size());
        return static_cast<int>(width);
    }
};

// The characters of words that are all their characters' default words; empty otherwise.
std::string PlainText(const std::vector<int>& words) {
    std::string text;
    for (int word : words) {
        const unsigned char c = static_cast<unsigned char>(word & CAlignmentStore::CHARACTER_MASK);
        if (CAlignmentStore::GetDefaultSymbol(c) != word) return "";
        text += static_cast<char>(c);
    }
    return text;
}

void ExpectSame(const CAlignmentStore& store, const SReference& reference, const char* stage) {
    ASSERT_EQ(store.GetRowsNum(), static_cast<int>(reference.rows.size())) << stage;
    ASSERT_EQ(store.GetColsNum(), reference.Columns()) << stage;
    for (int r = 0; r < store.GetRowsNum(); ++r) {
        const std::vector<int>& line = reference.rows[static_cast<size_t>(r)];
        ASSERT_EQ(store.GetRowLength(r), static_cast<int>(line.size())) << stage << " row " << r;
        for (int c = 0; c < store.GetColsNum(); ++c) {
            const int expected = c < static_cast<int>(line.size()) ? line[static_cast<size_t>(c)] : CAlignmentStore::GAP_SYMBOL;
            ASSERT_EQ(store.GetSymbol(c, r), expected) << stage << " row " << r << " column " << c;
        }
    }
}

}  // namespace

TEST(AlignmentStorePacked, RandomFillingMatchesAPlainGrid) {
    const std::string plain = "ACDEFGHIKLMNPQRSTVWYacgtu-.~X*";
    std::mt19937 random(11);
    auto randomWords = [&](int count) {
        std::vector<int> words;
        for (int i = 0; i < count; ++i) {
            const unsigned char c = static_cast<unsigned char>(plain[random() % plain.size()]);
            const int kind = (c == '-' || c == '.' || c == '~') ? CAlignmentStore::KIND_GAP : CAlignmentStore::KIND_ALIGNED;
            int word = kind | c;
            // Now and then a word no packed row can hold: another kind, or a mark.
            if (random() % 400 == 0) word = CAlignmentStore::KIND_FLANK | c;
            if (random() % 400 == 0) word = CAlignmentStore::MARKED_GAP | '-';
            words.push_back(word);
        }
        return words;
    };
    for (int round = 0; round < 20; ++round) {
        auto store = std::make_unique<CAlignmentStore>();
        SReference reference;
        for (int step = 0; step < 300; ++step) {
            const int rows = store->GetRowsNum();
            // Runs up to 1,500 cells cross the store's internal segments.
            const int count = random() % 5 == 0 ? static_cast<int>(random() % 1500) : static_cast<int>(random() % 40);
            switch (random() % 4) {
            case 0:
                store->BeginNewSymbolLine();
                reference.rows.emplace_back();
                break;
            case 1: {
                if (rows == 0) break;
                const std::vector<int> words = randomWords(count);
                const std::string text = PlainText(words);
                if (!text.empty() && random() % 2) {
                    store->AddCharacters(text.data(), count);
                } else if (random() % 2) {
                    store->AddSymbols(words.data(), count);
                } else {
                    for (int word : words) store->AddSymbol(word);
                }
                reference.Put(static_cast<int>(reference.rows.back().size()), rows - 1, words);
                break;
            }
            default: {
                const int row = static_cast<int>(random() % (rows + 2));
                const int column = static_cast<int>(random() % (store->GetColsNum() + 60)) - 10;
                const std::vector<int> words = randomWords(count);
                const std::string text = PlainText(words);
                if (!text.empty() && random() % 2)
                    store->SetCharacters(column, row, text.data(), count);
                else
                    store->SetSymbols(column, row, words.data(), count);
                reference.Put(column, row, words);
                break;
            }
            }
        }
        ExpectSame(*store, reference, "filled");

        CAlignmentStore copy;
        copy.AssignFrom(store.get());
        store.reset();
        ExpectSame(copy, reference, "copied");
    }
}

// The column statistics are the same whether the rows are held packed or as words, and whether the
// alignment is small enough to be counted on request (5 rows) or is counted at Update (the same rows
// repeated to 40, which keeps every frequency and consensus).
TEST(AlignmentStorePacked, StatisticsDoNotDependOnTheRowFormOrCount) {
    const std::vector<std::string> rows = {"MKV-LAG", "MKI-LSG", "MRV.LAGW", "~KVELAG", "MKVE"};
    std::vector<std::unique_ptr<CAlignmentStore>> stores;
    for (int copies : {1, 8}) {
        for (bool unpack : {false, true}) {
            auto store = std::make_unique<CAlignmentStore>();
            for (int k = 0; k < copies; ++k)
                for (const std::string& text : rows) {
                    store->BeginNewSymbolLine();
                    for (char c : text)
                        store->AddCharacter(c, (c == '-' || c == '.' || c == '~') ? CAlignmentStore::KIND_GAP
                                                                                  : CAlignmentStore::KIND_ALIGNED);
                }
            // A flank word written and overwritten leaves the same characters in rows that are now words.
            for (int r = 0; unpack && r < store->GetRowsNum(); ++r) {
                const int word = store->GetSymbol(0, r);
                store->SetSymbol(0, r, CAlignmentStore::KIND_FLANK | (word & CAlignmentStore::CHARACTER_MASK));
                store->SetSymbol(0, r, word);
            }
            store->Update();
            stores.push_back(std::move(store));
        }
    }
    const CAlignmentStore& first = *stores.front();
    for (const auto& store : stores) {
        ASSERT_EQ(store->GetColsNum(), first.GetColsNum());
        for (int c = -1; c <= first.GetColsNum(); ++c) {
            EXPECT_EQ(store->GetClustal(c), first.GetClustal(c)) << c;
            for (char ch : std::string("MKVILASGREW-.~"))
                EXPECT_FLOAT_EQ(store->GetFreq(c, ch), first.GetFreq(c, ch)) << c << ch;
        }
        EXPECT_FLOAT_EQ(store->GetFreq(3, '-'), 0.4f);
        EXPECT_FLOAT_EQ(store->GetFreq(7, '-'), 0.8f);
        EXPECT_EQ(store->GetClustal(0), '#');  // M in 4 of 5 rows: hydrophobic at 0.8
    }
}
