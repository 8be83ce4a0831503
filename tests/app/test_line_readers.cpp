// Line sources over files, HTTP responses and memory, and the file line sink.
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/TestData.h"
#include "file_helpers.h"
#include "app/io/FileDataReader.h"
#include "app/io/FileDataWriter.h"
#include "app/network/HttpDataReader.h"
#include "app/network/HttpFile.h"
#include "app/io/TextDataReader.h"
#include "model/align/AlignmentStore.h"
#include "model/formats/AlignmentAbstractReader.h"
#include "model/pdb/MemoryDataSource.h"

namespace {

std::vector<std::string> AllLines(CDataSource& source) {
    std::vector<std::string> lines;
    std::string line;
    while (source.ReadLine(line)) lines.push_back(line);
    return lines;
}

// A one-connection HTTP server on 127.0.0.1: answers the first request with a canned reply (or holds
// the connection open without answering) and keeps the request it received.
class CLocalHttpServer {
public:
    explicit CLocalHttpServer(std::string reply, bool answer = true) : m_reply(std::move(reply)), m_bAnswer(answer) {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        listen(m_listen, 1);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CLocalHttpServer() {
        m_bDone = true;
        shutdown(m_listen, SHUT_RDWR);
        close(m_listen);
        m_thread.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // The request received (read once the server has it, see HasRequest).
    std::string Request() const { return m_request; }
    bool HasRequest() const { return m_bRequest.load(); }

private:
    void Serve() {
        int connection = accept(m_listen, nullptr, nullptr);
        if (connection < 0) return;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        size_t wanted = 0;
        while (true) {
            ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            m_request.append(buffer, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = m_request.find("\r\n\r\n")) != std::string::npos) {
                size_t at = m_request.find("Content-Length: ");
                wanted = headerEnd + 4 + (at != std::string::npos ? std::stoul(m_request.substr(at + 16)) : 0);
            }
            if (headerEnd != std::string::npos && m_request.size() >= wanted) break;
        }
        m_bRequest = headerEnd != std::string::npos;
        if (m_bAnswer) {
            send(connection, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
        } else {
            while (!m_bDone) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        close(connection);
    }

    std::string m_reply;
    bool m_bAnswer;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
    std::string m_request;
    std::atomic<bool> m_bDone{false};
    std::atomic<bool> m_bRequest{false};
};

}  // namespace

// LF, CR LF and a lone CR (old Mac files) each end one line, as universal newlines read them.
TEST(LineReaders, EveryReaderDeliversWholeLinesWithoutLineEnds) {
    const std::string longLine(2500000, 'x');
    const std::string content = "A\r\nB\n\n" + longLine + "\r\nC\rD\r\rE\r\r\nF";
    const std::vector<std::string> expected = {"A", "B", "", longLine, "C", "D", "", "E", "", "F"};

    QTemporaryDir dir;
    const std::string path = dir.filePath("lines.txt").toStdString();
    WriteFile(path, content);
    CFileDataReader file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CTextDataReader text;
    text.Open(content.c_str());
    CHttpFile response;
    response.SetResponse(200, content);
    CHttpDataReader http;
    http.SetFile(&response);
    CMemoryDataSource memory(content);

    for (CDataSource* source : std::initializer_list<CDataSource*>{&file, &text, &http, &memory}) {
        EXPECT_TRUE(source->IsOpen());
        EXPECT_EQ(AllLines(*source), expected);
        std::string line;
        EXPECT_EQ(source->ReadLine(line), 0);
    }
}

// A line beyond the reader's limit comes cut (2), the rest skipped, and the next line follows whole; a
// CR LF pair split across the file reader's chunks is still one line end.
TEST(LineReaders, LimitedFormCutsALongLineAndGoesOnWithTheNext) {
    // The file reader reads a MiB at a time: the first CR ends its first read, its LF starts the next.
    const size_t chunk = 1 << 20;
    const std::string content = std::string(chunk - 1, 'y') + "\r\n" + std::string(3 * chunk, 'z') + "\r\nnext\r";
    QTemporaryDir dir;
    const std::string path = dir.filePath("long.txt").toStdString();
    WriteFile(path, content);
    CFileDataReader file;
    ASSERT_TRUE(file.Open(path.c_str()));
    CTextDataReader text;
    text.Open(content.c_str());
    for (CDataSource* source : std::initializer_list<CDataSource*>{&file, &text}) {
        std::string line;
        EXPECT_EQ(source->ReadLine(line, 80), 2);
        EXPECT_EQ(line, std::string(80, 'y'));
        EXPECT_EQ(source->ReadLine(line, 80), 2);
        EXPECT_EQ(line, std::string(80, 'z'));
        EXPECT_EQ(source->ReadLine(line, 80), 1);
        EXPECT_EQ(line, "next");
        EXPECT_EQ(source->ReadLine(line, 80), 0);
    }
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(AllLines(file), (std::vector<std::string>{std::string(chunk - 1, 'y'), std::string(3 * chunk, 'z'), "next"}));
}

// A FIFO would block the open (and the reading) for ever; it, a directory and a missing file are
// refused at once, each with its reason.
TEST(LineReaders, FileReaderOpensRegularFilesOnly) {
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("fifo").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {fifo, "not a regular file"},
        {dir.path().toStdString(), "Is a directory"},
        {"/dev/zero", "not a regular file"},
        {dir.filePath("missing.pdb").toStdString(), "No such file or directory"},
    };
    for (const auto& c : cases) {
        CFileDataReader reader;
        EXPECT_FALSE(reader.Open(c.path.c_str())) << c.path;
        EXPECT_EQ(reader.GetErrorText(), c.reason) << c.path;
        EXPECT_FALSE(reader.IsOpen());
    }
}

TEST(LineReaders, FixedBufferFormCutsALongLineAndGoesOnWithTheNext) {
    const std::string content = std::string(300, 'y') + "\nnext\n";
    CTextDataReader text;
    text.Open(content.c_str());
    char buffer[202];
    ASSERT_EQ(text.ReadLine(buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), std::string(201, 'y'));
    ASSERT_EQ(text.ReadLine(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "next");
}

TEST(LineReaders, MemoryReaderClosesItselfOnlyAfterALastLineWithoutLineEnd) {
    CTextDataReader text;
    text.Open("A\nB");
    EXPECT_EQ(AllLines(text), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(text.IsOpen());

    text.Open("A\r\nB\n\nC\n");
    EXPECT_EQ(AllLines(text), (std::vector<std::string>{"A", "B", "", "C"}));
    EXPECT_TRUE(text.IsOpen());

    text.Open(nullptr);
    EXPECT_FALSE(text.IsOpen());
    CFileDataReader file;
    EXPECT_FALSE(file.Open("/nonexistent/dir/file.pdb"));
    EXPECT_FALSE(file.IsOpen());
    std::string line;
    EXPECT_EQ(file.ReadLine(line), 0);
}

TEST(LineReaders, FileReaderReadsARealEntryLineForLine) {
    const std::string path = testdata::Pdb("1ubq.pdb");
    std::ifstream in(path);
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && line.back() == '\r') line.pop_back();
        expected.push_back(line);
    }
    CFileDataReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    std::vector<std::string> lines = AllLines(reader);
    ASSERT_GT(lines.size(), 600u);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines.front().rfind("HEADER", 0), 0u);
}

// A DOS end-of-file mark (0x1A) ends the text when nothing but one line end (LF, CR LF or CR) comes
// after it; anywhere else it is a control character like any other. A file, a typed text, a server's
// reply and a text in memory all follow the one rule.
TEST(LineReaders, EndOfFileMarkEndsTheTextAloneOrBeforeOneLineEnd) {
    const std::string rows = ">a\nAC\n>b\nGT";
    // A line longer than the file source's buffer (1 MiB) reaches the reader in parts: a mark that is
    // the last byte of a part is final only when no more than a line end follows it.
    const std::string longRows = ">a\nAC\n>b\n" + std::string((1 << 20) - 1, 'G');
    const std::string twoParts = ">a\nAC\n>b\n" + std::string((2 << 20) - 1, 'G');
    const struct {
        std::string text;
        const char* error;  // empty: the rows a=AC and b=GT
    } cases[] = {
        {rows + "\n\x1A", ""},
        {rows + "\x1A", ""},
        {rows + "\r\n\x1A", ""},
        {rows + "\n\x1A\n", ""},
        {rows + "\n\x1A\r\n", ""},
        {rows + "\n\x1A\r", ""},
        {rows + "\x1A\n", ""},
        {rows + "\x1A\r\n", ""},
        {rows + "\n\n\x1A\n", ""},
        // More than one line end, or text, after the mark.
        {rows + "\n\x1A\n\n", "line 5: control character 0x1A"},
        {rows + "\n\x1A\r\n\r\n", "line 5: control character 0x1A"},
        {rows + "\n\x1A\n\r", "line 5: control character 0x1A"},
        {rows + "\n\x1A ", "line 5: control character 0x1A"},
        {rows + "\n\x1A\nX", "line 5: control character 0x1A"},
        {rows + "\n\x1A\x1A", "line 5: control character 0x1A"},
        // The mark in the middle of the text or of a line.
        {rows + "\x1A\n>c\nKL\n", "line 4: control character 0x1A"},
        {">a\nA\x1A" "C\n>b\nGT\n", "line 2: control character 0x1A"},
        // The mark ends a part of a line longer than the buffer.
        {longRows + "\x1A", ""},
        {longRows + "\x1A\r\n", ""},
        {longRows + "\x1A ", "line 4: control character 0x1A"},
        {longRows + "\x1A \n", "line 4: control character 0x1A"},
        {twoParts + "\x1A ", "line 4: control character 0x1A"},
        {longRows + "GG\x1A ", "line 4: control character 0x1A"},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("marked.fa").toStdString();
    for (const auto& c : cases) {
        // A long text is shown by its size and its end, where the mark stands.
        const std::string shown = c.text.size() <= 64 ? ::testing::PrintToString(c.text)
                                                      : std::to_string(c.text.size()) + " bytes ending " +
                                                            ::testing::PrintToString(c.text.substr(c.text.size() - 8));
        WriteFile(path, c.text);
        CFileDataReader file;
        ASSERT_TRUE(file.Open(path.c_str()));
        CTextDataReader text;
        text.Open(c.text.c_str());
        CHttpFile response;
        response.SetResponse(200, c.text);
        CHttpDataReader reply;
        reply.SetFile(&response);
        CMemoryDataSource memory(c.text);
        const struct {
            const char* what;
            CDataSource* source;
        } sources[] = {{"file", &file}, {"typed text", &text}, {"server reply", &reply}, {"memory", &memory}};
        for (const auto& from : sources) {
            auto reader = CAlignmentAbstractReader::CreateAlignmentReader("fasta");
            CAlignmentStore store;
            reader->SetSource(from.source);
            reader->SetData(&store);
            reader->Read();
            EXPECT_EQ(reader->GetErrorText(), c.error) << from.what << ": " << shown;
            const int expectedRows = *c.error ? 0 : 2;
            EXPECT_EQ(store.GetRowsNum(), expectedRows) << from.what << ": " << shown;
        }
    }
}

TEST(FileDataWriter, WritesLinesAndReportsAFullDisk) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.aln").toStdString();
    WriteFile(path, "old content that must go\n");
    CFileDataWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.WriteLine("a");
    writer.WriteLine("");
    writer.WriteLine(nullptr);
    writer.WriteLine("b");
    writer.Close();
    EXPECT_FALSE(writer.HasFailed());
    EXPECT_EQ(ReadFile(path), "a\n\nb\n");

    EXPECT_FALSE(writer.Open((dir.path() + "/missing/out.aln").toStdString().c_str()));
    writer.WriteLine("nowhere");

    ASSERT_TRUE(writer.Open("/dev/full"));
    for (int i = 0; i < 10000; ++i) writer.WriteLine("SDOT      1  DOT                 1.000   2.000   3.000");
    writer.Close();
    EXPECT_TRUE(writer.HasFailed());
}

TEST(HttpFile, ReadsAResponseFromALocalServerLineByLine) {
    CLocalHttpServer server("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nline1\r\n\r\nline3");
    CHttpFile response;
    ASSERT_TRUE(response.Send(server.Url("/cgi-bin/getfile?r1.pdb&text/plain&print_size=1"), "POST",
                              "Content-Type: multipart/form-data\r\n", "field=value"))
        << response.GetErrorText();
    EXPECT_EQ(response.GetStatusCode(), 200);
    CHttpDataReader reader;
    reader.SetFile(&response);
    EXPECT_EQ(AllLines(reader), (std::vector<std::string>{"line1", "", "line3"}));
    std::string request = server.Request();
    EXPECT_EQ(request.rfind("POST /cgi-bin/getfile?r1.pdb&text/plain&print_size=1 HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("Content-Type: multipart/form-data\r\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - 11), "field=value");
}

TEST(HttpFile, ReportsAFailedConnectionAndHonoursTheStopFlag) {
    // A port that was free a moment ago and has no listener.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    int port = ntohs(address.sin_port);
    close(probe);
    CHttpFile refused;
    EXPECT_FALSE(refused.Send("http://127.0.0.1:" + std::to_string(port) + "/", "GET", "", ""));
    EXPECT_FALSE(refused.GetErrorText().empty());
    EXPECT_FALSE(refused.IsOpen());

    CHttpFile other;
    EXPECT_FALSE(other.Send("file:///etc/passwd", "GET", "", ""));

    // The stop comes while the request waits for an answer that never comes.
    CLocalHttpServer silent("", false);
    std::atomic<bool> stop{false};
    bool requested = false;
    std::thread canceller([&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!(requested = silent.HasRequest()) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stop = true;
    });
    CHttpFile stopped;
    EXPECT_FALSE(stopped.Send(silent.Url("/"), "GET", "", "", &stop));
    canceller.join();
    EXPECT_TRUE(requested);
}
