// The two colour-scheme registries: fixed walk orders, exact lookups, names, teardown.
#include <gtest/gtest.h>

#include <cstring>

#include "model/align/ResidueProperties.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"
#include "model/schemes/AbstractSecondaryColorScheme.h"

namespace {

// Tables are rebuilt for each test, because DestroyEmptiesRegistries tears them down and the other
// tests need full registries. The base class statics are set up here too.
class SchemeRegistries : public ::testing::Test {
protected:
    void SetUp() override {
        CResidueProperties::InitStatic();
        CAbstractColorScheme::InitStatic();
        CAbstractPrimaryColorScheme::InitStatic();
        CAbstractSecondaryColorScheme::InitStatic();
    }
    void TearDown() override {
        CAbstractColorScheme::DestroyStatic();
        CAbstractPrimaryColorScheme::DestroyStatic();
        CAbstractSecondaryColorScheme::DestroyStatic();
        CResidueProperties::DestroyStatic();
    }
    // Resets the cursor with SetFirstColorScheme and collects names until null. It then checks
    // that one more call after the end still returns null.
    template <class Scheme> static std::vector<std::string> Walk() {
        std::vector<std::string> names;
        Scheme::SetFirstColorScheme();
        while (Scheme* scheme = Scheme::GetNextColorScheme()) names.push_back(scheme->GetSchemeNameString());
        EXPECT_EQ(Scheme::GetNextColorScheme(), nullptr);
        return names;
    }
};

// The walk follows a fixed order that is not alphabetical: 17 primary schemes and 14 secondary
// ones. Several property schemes appear in both registries.
TEST_F(SchemeRegistries, WalksFollowFixedOrder) {
    EXPECT_EQ(Walk<CAbstractPrimaryColorScheme>(),
              (std::vector<std::string>{"Aliphatic property", "Hydrophobicity", "Positive property", "Turn",
                                        "Aromatic property", "Helix", "Small property", "Zappo", "Buried",
                                        "Charge property", "Negative property", "Polar property", "Taylor", "ClustalX",
                                        "Strand", "Proline property", "Simple gap scheme"}));
    EXPECT_EQ(Walk<CAbstractSecondaryColorScheme>(),
              (std::vector<std::string>{"Aliphatic property", "Positive property", "Proline property",
                                        "Aromatic property", "Blosum62Score", "Small property", "Turn propensity",
                                        "Charge property", "Helix propensity", "Negative property", "Polar property",
                                        "CPAM250Score", "Hidrophobic property", "Strand propensity"}));
}

// Lookup matches the whole name exactly, including case and trailing spaces. Empty and null names
// give null, and "Hidrophobic property" exists only in the secondary registry. Lookups do not
// disturb the walk, which still finds 17.
TEST_F(SchemeRegistries, LookupIsExact) {
    CAbstractPrimaryColorScheme* taylor = CAbstractPrimaryColorScheme::GetColorScheme("Taylor");
    ASSERT_NE(taylor, nullptr);
    EXPECT_EQ(taylor->GetSchemeNameString(), "Taylor");
    for (const char* name : {"taylor", "Taylor ", "", "Hidrophobic property"})
        EXPECT_EQ(CAbstractPrimaryColorScheme::GetColorScheme(name), nullptr) << name;
    EXPECT_EQ(CAbstractPrimaryColorScheme::GetColorScheme(nullptr), nullptr);
    EXPECT_EQ(Walk<CAbstractPrimaryColorScheme>().size(), 17u);
    EXPECT_NE(CAbstractSecondaryColorScheme::GetColorScheme("Blosum62Score"), nullptr);
}

// GetSchemeName returns 0 for a null buffer and 1 otherwise. "Taylor" into room for 4 writes
// "Tayl" with no terminator, so byte 4 keeps its 'x'.
TEST_F(SchemeRegistries, NamesCopyLikeStrncpy) {
    CAbstractPrimaryColorScheme* taylor = CAbstractPrimaryColorScheme::GetColorScheme("Taylor");
    EXPECT_EQ(taylor->GetSchemeName(nullptr, 10), 0);
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(taylor->GetSchemeName(buffer, 4), 1);
    EXPECT_EQ(std::string(buffer, 5), "Taylx");
    // Two-part names: the second part only into the room the first leaves.
    CAbstractSecondaryColorScheme* helix = CAbstractSecondaryColorScheme::GetColorScheme("Helix propensity");
    std::memset(buffer, 'x', sizeof(buffer));
    // "Helix propensity" into room for 7: "Helix " takes 6 bytes and "p" fills the seventh, so
    // byte 7 stays 'x'.
    helix->GetSchemeName(buffer, 7);
    EXPECT_EQ(std::string(buffer, 8), "Helix px");
}

// After DestroyStatic the primary registry pointer is null, both walks are empty and lookup gives
// null. TearDown destroys the registries again, so a second DestroyStatic on empty registries runs
// here too.
TEST_F(SchemeRegistries, DestroyEmptiesRegistries) {
    CAbstractPrimaryColorScheme::DestroyStatic();
    CAbstractSecondaryColorScheme::DestroyStatic();
    EXPECT_EQ(CAbstractPrimaryColorScheme::m_vColorSchemes, nullptr);
    EXPECT_TRUE(Walk<CAbstractPrimaryColorScheme>().empty());
    EXPECT_TRUE(Walk<CAbstractSecondaryColorScheme>().empty());
    EXPECT_EQ(CAbstractPrimaryColorScheme::GetColorScheme("Taylor"), nullptr);
}

}  // namespace
