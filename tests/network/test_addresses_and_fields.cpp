// What reaches a URL, a path or a child program: PDB identifiers, names from the server, server and
// archive addresses, the listing mask, and the typing rules of the request and chain fields.
#include <gtest/gtest.h>

#include "app/network/NetworkAddress.h"
#include "app/forms/RequestFieldRules.h"

using namespace NetworkAddress;

// Each typed identifier is either accepted, with its lowercase form written to the out string, or
// refused with the out string left alone. For example, "1ABC" gives "1abc", while "1ab" (too
// short), "abcd" (no leading digit) and "1a/c" (a path sign) are refused.
TEST(NetworkAddress, AcceptsOnlyADigitAndThreeLettersOrDigitsAsPDBIdentifier) {
    const struct {
        const char* typed;
        const char* id;  // null: refused
    } cases[] = {{"1ABC", "1abc"}, {"4jsv", "4jsv"}, {"1ab", nullptr},    {"1abcd", nullptr}, {"abcd", nullptr},
                 {"1a*c", nullptr}, {"1a/c", nullptr}, {"1a.c", nullptr}, {"1 bc", nullptr},  {"", nullptr},
                 {"9999", "9999"},  {"1a?c", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The sentinel shows that a refused identifier never writes to the out string, so a caller
        // never reads a half-normalized value.
        std::string id = "unchanged";
        EXPECT_EQ(NormalizePDBId(c.typed, &id), c.id != nullptr);
        EXPECT_EQ(id, c.id ? c.id : "unchanged");
    }
    // A null identifier passed with a null out pointer must still be refused.
    EXPECT_FALSE(NormalizePDBId(nullptr, nullptr));
}

// A name the server sends is refused if it is empty, holds a parent step, space, '?', '#', '&', a
// percent escape or a carriage return. Relative paths with slashes such as "tmp/r9.align" stay
// allowed.
TEST(NetworkAddress, KeepsServerNamesThatCouldNameSomethingElseOutOfURLs) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"r123_1.pdb", true}, {"tmp/r9.align", true}, {"ce_ok.list", true}, {"../x.list", false},
                 {"a&print_size=0", false}, {"a b", false}, {"a?b", false}, {"a%2e", false}, {"", false},
                 {"a\r", false}, {"a#b", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafeRemoteName(c.name), c.safe);
    }
    // Trim strips the spaces, tabs and CR/LF around a name read from a server reply, so " \t
    // r1.pdb\r\n" becomes "r1.pdb".
    EXPECT_EQ(Trim(" \t r1.pdb\r\n"), "r1.pdb");
}

// A bare host gets http; only http and https URLs are taken, with their trailing slash dropped.
// The port must lie in 1..65535 and is always written into the URL. The path must start with a
// slash and hold no query or parent step.
TEST(NetworkAddress, BuildsScriptURLsWithThePortAndOnlyHttpOrHttps) {
    const struct {
        const char* server;
        int port;
        const char* path;
        const char* url;  // null: refused
    } cases[] = {
        {"zentrio.quorvane.org", 80, "/cgi-bin/getfile", "http://zentrio.quorvane.org:80/cgi-bin/getfile"},
        {"127.0.0.1", 8080, "/cgi-bin/x.pl", "http://127.0.0.1:8080/cgi-bin/x.pl"},
        {"https://example.org/", 443, "/a", "https://example.org:443/a"},
        {" example.org\r\n", 80, "/a", "http://example.org:80/a"},
        {"ftp://example.org", 21, "/a", nullptr},
        {"file:///etc", 80, "/a", nullptr},
        {"example.org", 0, "/a", nullptr},
        {"example.org", 65536, "/a", nullptr},
        {"example.org", 65535, "/a", "http://example.org:65535/a"},
        {"exa mple.org", 80, "/a", nullptr},
        {"a_b.example.org", 80, "/a", nullptr},
        // Every label holds a character; a trailing dot ends a fully qualified name.
        {"zentrio..example.org", 80, "/a", nullptr},
        {".example.org", 80, "/a", nullptr},
        {"example.org..", 80, "/a", nullptr},
        {".", 80, "/a", nullptr},
        {"zentrio.example.org.", 80, "/a", "http://zentrio.example.org.:80/a"},
        {"example.org/evil?", 80, "/a", nullptr},
        {"", 80, "/a", nullptr},
        {"example.org", 80, "cgi-bin/a", nullptr},
        {"example.org", 80, "/a?b=c", nullptr},
        {"example.org", 80, "/../a", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " " + c.path);
        std::string url, error;
        // Only success is checked against the URL; for every refusal the test asks just that the
        // error text says something.
        EXPECT_EQ(BuildServerUrl(c.server, c.port, c.path, &url, &error), c.url != nullptr);
        if (c.url) {
            EXPECT_EQ(url, c.url);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

// Parsing tells ftp from http(s). The entry's directory is named by the identifier's two middle
// characters, so "1abc" lands in "ab/" as "pdb1abc.ent.gz".
TEST(NetworkAddress, ReadsTheArchiveLocationAndPlacesEntriesInItsDividedTree) {
    CArchiveLocation location;
    ASSERT_TRUE(ParseArchiveLocation("https://files.example.org/pub/pdb/data/structures/divided/pdb", &location, nullptr));
    EXPECT_FALSE(location.m_bFtp);
    EXPECT_EQ(ArchiveDirectory(location, "1abc") + ArchiveFileName("1abc"),
              "https://files.example.org/pub/pdb/data/structures/divided/pdb/ab/pdb1abc.ent.gz");
    // A location that already ends in a slash gets no second one: "/pub/" followed by "js/".
    ASSERT_TRUE(ParseArchiveLocation("ftp://127.0.0.1:2121/pub/", &location, nullptr));
    EXPECT_TRUE(location.m_bFtp);
    EXPECT_EQ(ArchiveDirectory(location, "4jsv"), "ftp://127.0.0.1:2121/pub/js/");
    // Other schemes, a bare path, port 0 or 99999, a space, a parent step and an empty host label
    // are refused, each with an error text.
    for (const char* bad : {"file:///tmp/", "gopher://x/", "/tmp/archive", "http://x:0/", "http://x:99999/",
                            "http://x/a b/", "http://x/../", "http://files..example.org/pdb/"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(ParseArchiveLocation(bad, &location, &error));
        EXPECT_FALSE(error.empty());
    }
}

// '*' matches any run of characters, none included, and the whole name must match: "abcb" fails
// "a*c" because it does not end in c.
TEST(NetworkAddress, MatchesListedNamesAgainstTheMask) {
    const struct {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {{"pdb1abc.ent.gz", "*pdb1abc*", true}, {"pdb1abc.ent.Z", "*pdb1abc*", true},
                 {"xpdb1abcx", "*pdb1abc*", true},        {"pdb1abd.ent.gz", "*pdb1abc*", false},
                 {"pdb1ab", "*pdb1abc*", false},          {"", "*", true},
                 {"abc", "a*c", true},                    {"abcb", "a*c", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match);
    }
}

// When a second letter is typed, the one before the caret wins: "AB" at 2 gives "B" and "BA" at 1
// gives "B". A typed "I" or space is dropped, and "A1" and "A." pass unchanged.
TEST(RequestFieldRules, ModellingFormChainKeepsOneCharacter) {
    const struct {
        const char* text;
        int caret;
        const char* result;
    } cases[] = {{"AB", 2, "B"}, {"AI", 2, "A"}, {"A ", 2, "A"}, {"A", 1, "A"}, {"_", 1, "_"}, {"A1", 2, "A1"},
                 {"BA", 1, "B"}, {"", 0, ""},    {"A.", 2, "A."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RequestFieldRules::FilterMarlindChain(c.text, c.caret), c.result);
    }
}

// For "-1.5.2x", the leading minus, the first point and the digits stay while the second point and
// the x go, giving "-1.52". A minus after the start is dropped, so "1-2" becomes "12".
TEST(RequestFieldRules, TemperatureKeepsDigitsOnePointAndALeadingMinus) {
    const struct {
        const char* text;
        const char* result;
    } cases[] = {{"-1.5.2x", "-1.52"}, {"2.0", "2.0"}, {"1-2", "12"}, {"abc", ""}, {"..5", ".5"}, {"--3", "-3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RequestFieldRules::FilterTemperature(c.text), c.result);
    }
}

TEST(RequestFieldRules, ChainFieldsAndTheChainPassedToTheAlignmentProgram) {
    // A chain field holds at most one character, and "-" is not allowed in it.
    EXPECT_TRUE(RequestFieldRules::IsChainFieldText("A"));
    EXPECT_TRUE(RequestFieldRules::IsChainFieldText("_"));
    EXPECT_TRUE(RequestFieldRules::IsChainFieldText(""));
    EXPECT_FALSE(RequestFieldRules::IsChainFieldText("A1"));
    EXPECT_FALSE(RequestFieldRules::IsChainFieldText("-"));
    // An empty field becomes "_". One letter, digit, space or underscore passes as it is, while
    // longer text, a dash, a quote or a semicolon is refused before it can reach the program's
    // arguments.
    const struct {
        const char* text;
        const char* chain;  // null: refused
    } cases[] = {{"", "_"}, {"A", "A"}, {"1", "1"}, {" ", " "}, {"_", "_"}, {"AB", nullptr}, {"-", nullptr},
                 {"\"", nullptr}, {";", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string chain;
        EXPECT_EQ(RequestFieldRules::NormalizeChain(c.text, &chain), c.chain != nullptr);
        if (c.chain) {
            EXPECT_EQ(chain, c.chain);
        }
    }
}
