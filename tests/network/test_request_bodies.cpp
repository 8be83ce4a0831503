// The two request bodies byte for byte, and the content type that names their boundary.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include "app/network/CERequest.h"
#include "app/network/MarlindRequest.h"
#include "app/network/MultipartBody.h"
#include "tests/app/file_helpers.h"

namespace {
// The delimiter line that opens every part of a request body; the boundary that the content-type
// check below expects is this text without its two leading dashes and its CRLF.
const std::string D = "-----------------------------7d21a41a10238\r\n";

// Expected text part: delimiter, a disposition header naming the field, an empty line, the value,
// then CRLF. For example, Field("B1", "Process") ends with name="B1"\r\n\r\nProcess\r\n.
std::string Field(const char* name, const std::string& value) {
    return D + "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

// Expected upload part: like a field, plus the filename attribute and an octet-stream content
// type. The content is the bytes expected to be sent, and it is empty where no file is read.
std::string File(const char* name, const std::string& fileName, const std::string& content) {
    return D + "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName +
           "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + content + "\r\n";
}

// The closing line carries "--" where the delimiter carries CRLF, so a search for the delimiter
// never counts it.
const std::string END = "-----------------------------7d21a41a10238--\r\n";
}  // namespace

// A "_" chain for the first structure goes out as an empty PDBCHAIN1, while the same "_" for the
// second stays "_". Both upload parts are sent even with no file, with an empty name and empty
// content.
TEST(RequestBodies, CERequestWithIdentifiersOnlyAndDefaultChains) {
    CCERequest request;
    request.SetPDBId("1ubq", 0);
    request.SetChain("_", 0);
    request.SetPDBId("3al1", 1);
    request.SetChain("_", 1);
    EXPECT_EQ(request.GetRequestBody(),
              Field("PDB_ID1", "1ubq") + Field("PDBCHAIN1", "") + File("UPLOAD_PDBFILE1", "", "") +
                  Field("PDB_ID2", "3al1") + Field("PDBCHAIN2", "_") + File("UPLOAD_PDBFILE2", "", "") +
                  Field("OnlyFilename", "1") + Field("B1", "Process") + END);
}

TEST(RequestBodies, CERequestUploadsTheWholeFileUpToAZeroByte) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("a.pdb").toStdString();
    // The length 18 is passed so that the NUL byte and "tail" are written too. Only the 12 bytes
    // before the NUL are expected in the upload.
    WriteFile(path, std::string("ATOM 1\r\nEND\n\0tail", 18));
    CCERequest request;
    request.SetChain("B", 0);
    request.SetPDBFile(path.c_str(), 0);
    // A file that cannot be opened still yields its part, with its name and empty content.
    request.SetPDBFile("/nonexistent/b.pdb", 1);
    request.SetPDBId("1abc", 5);  // no such index: ignored
    EXPECT_EQ(request.GetRequestBody(),
              Field("PDB_ID1", "") + Field("PDBCHAIN1", "B") + File("UPLOAD_PDBFILE1", path, "ATOM 1\r\nEND\n") +
                  Field("PDB_ID2", "") + Field("PDBCHAIN2", "") + File("UPLOAD_PDBFILE2", "/nonexistent/b.pdb", "") +
                  Field("OnlyFilename", "1") + Field("B1", "Process") + END);
}

// An unset chain goes out as "_". The alignment text and the alignment file are both sent, each in
// its own part. The expected body holds no part for the hydrogens setting.
TEST(RequestBodies, MarlindRequestWithFilesAndWithoutChain) {
    QTemporaryDir dir;
    const std::string pdb = dir.filePath("t.pdb").toStdString();
    const std::string aln = dir.filePath("a.txt").toStdString();
    WriteFile(pdb, "HEADER x\n");
    WriteFile(aln, ">a\nMK\n");
    CMarlindRequest request;
    request.SetPDBFile(pdb.c_str());
    request.SetAlignFormat("FASTA");
    request.SetAlignmentText(">b\nMQ\n");
    request.SetAlignmentFile(aln.c_str());
    request.SetSATemperature("2.0");
    request.SetSAMaxSteps("100");
    request.SetAddHydrogens(1);
    EXPECT_EQ(request.GetRequestBody(),
              Field("PDB_ID", "") + Field("PDBCHAIN", "_") + File("UPLOAD_PDBFILE", pdb, "HEADER x\n") +
                  Field("AlignFormat", "FASTA") + Field("FILEALIGN", ">b\nMQ\n") +
                  File("UPLOAD_FILEALIGN", aln, ">a\nMK\n") + Field("SATemperature", "2.0") +
                  Field("SAMaxSteps", "100") + Field("OnlyFilename", "1") + Field("B1", "Process") + END);
    EXPECT_EQ(CMultipartBody::ContentTypeHeader(),
              "Content-Type: multipart/form-data; boundary=---------------------------7d21a41a10238\r\n");
}

// A value, file name or file content holding the delimiter line would close its part early and
// open one of its own: the request's refusal names the field and the text is left out, so the body
// keeps exactly its own parts.
TEST(RequestBodies, ATextHoldingTheDelimiterLineIsLeftOutAndItsFieldNamed) {
    QTemporaryDir dir;
    // CRLF followed by a whole delimiter line and a B1 header, so that, sent as is, it would close
    // the current part and forge a second B1 "Process" part.
    const std::string injected = "x\r\n" + D + "Content-Disposition: form-data; name=\"B1\"\r\n\r\nProcess";
    const std::string file = dir.filePath("injected.txt").toStdString();
    // The injected text sits between ordinary lines, so the case of an upload's content is covered
    // as well as that of a value.
    WriteFile(file, "ATOM 1\r\n" + injected + "\r\nEND\n");
    const char* text = injected.c_str();
    using Build = std::function<std::string(std::string*)>;
    // Each call makes a fresh request, fills it, and builds the body, with the refusal message
    // written to the given string. This keeps the cases independent of one another.
    auto ce = [](const std::function<void(CCERequest&)>& fill) -> Build {
        return [fill](std::string* refused) {
            CCERequest request;
            fill(request);
            return request.GetRequestBody(refused);
        };
    };
    auto marlind = [](const std::function<void(CMarlindRequest&)>& fill) -> Build {
        return [fill](std::string* refused) {
            CMarlindRequest request;
            fill(request);
            return request.GetRequestBody(refused);
        };
    };
    const struct {
        const char* field;  // the field as the form shows it; empty: nothing refused
        Build build;
        // The expected count of delimiter lines. That is 8 for CE (two identifiers, two chains,
        // two uploads, OnlyFilename, B1) and 10 for Marlind.
        int parts;
    } cases[] = {
        {"", ce([&](CCERequest& r) { r.SetPDBId("1ubq", 0); }), 8},
        {"chain 1's PDB identifier", ce([&](CCERequest& r) { r.SetPDBId(text, 0); }), 8},
        {"chain 2's chain ID", ce([&](CCERequest& r) { r.SetChain(text, 1); }), 8},
        {"chain 2's user file", ce([&](CCERequest& r) { r.SetPDBFile(file.c_str(), 1); }), 8},
        {"chain 1's user file", ce([&](CCERequest& r) { r.SetPDBFile(("/nonexistent/" + injected).c_str(), 0); }), 8},
        {"", marlind([&](CMarlindRequest& r) { r.SetAlignmentText(">a\nMK\n"); }), 10},
        {"alignment from screen", marlind([&](CMarlindRequest& r) { r.SetAlignmentText(text); }), 10},
        {"alignment file", marlind([&](CMarlindRequest& r) { r.SetAlignmentFile(file.c_str()); }), 10},
        {"Sa temperature", marlind([&](CMarlindRequest& r) { r.SetSATemperature(text); }), 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Preset so that a build that never writes the refusal fails both branches below.
        std::string refused = "not set";
        const std::string body = c.build(&refused);
        if (*c.field) {
            EXPECT_NE(refused.find(c.field), std::string::npos) << refused;
        } else {
            EXPECT_EQ(refused, "");
        }
        // Every part opens with the delimiter line; the injected part is not among them.
        int delimiters = 0;
        // Starting each next search one past the last match counts every delimiter, overlapping or
        // not.
        for (size_t at = body.find(D); at != std::string::npos; at = body.find(D, at + 1)) ++delimiters;
        EXPECT_EQ(delimiters, c.parts);
        // The first and last B1 positions coincide only when exactly one B1 part exists.
        EXPECT_EQ(body.find("name=\"B1\""), body.rfind("name=\"B1\""));
    }
}
