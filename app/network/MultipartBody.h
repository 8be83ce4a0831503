// The multipart form body the alignment and modelling server reads: fixed delimiter lines, plain
// fields and file fields, appended as single-byte text in the order the caller gives. A text that
// holds the delimiter line is refused, as it would split its part in two; so is a file name that
// would break its header line, and a file that could not be read, which would go out empty.
#pragma once

#include <string>

class CMultipartBody {
public:
    // The delimiter line that opens every part ("--" followed by the boundary).
    static const char* const DELIMITER;
    // The request's content type, naming the boundary of the delimiter line.
    static std::string ContentTypeHeader();

    // Every field has its name, which the server reads, and a caption: the words the form shows
    // for it ("chain 1's user file"), which a refusal names, since the user never sees the name. A
    // value the program sets itself has no caption (null) and is named by its name.

    // A plain field: its value, or nothing when the value is null.
    void AddField(const char* name, const char* caption, const char* value);
    // A file field: the file name and the content (each empty when null); the content ends at its
    // first zero byte, as the server reads it as text. readError, when not null, says why the named
    // file could not be read: the field is then refused.
    void AddFile(const char* name, const char* caption, const char* fileName, const char* content,
                 const char* readError = nullptr);
    // A file field for a file that is not the source the user chose (a name left in a form whose other
    // source is ticked): it goes as AddFile sends it when the body can carry it, and goes empty, with
    // nothing refused, when AddFile would refuse it.
    void AddOptionalFile(const char* name, const char* caption, const char* fileName, const char* content,
                         const char* readError);
    // Closes the body and returns it.
    std::string Finish();

    // Why the body must not be sent (empty when it may): the first field whose value, file name or
    // content holds the delimiter line (such a text would end its part early and make the rest of it
    // a part of its own, so it is left out), whose file name holds a double quote, CR or LF (the
    // header line of the part would end early; the name is left out), or whose file could not be
    // read (the server would take the empty content for the file).
    const std::string& GetRefusal() const { return m_strRefusal; }

private:
    void OpenPart(const char* name);
    // False (and the field noted by its caption) when text holds the delimiter line.
    bool Accept(const char* caption, const char* text);
    // Notes the first reason to refuse the body.
    void Refuse(const std::string& text);

    std::string m_strBody;
    std::string m_strRefusal;
};

// The whole content of a file, untranslated, as text; false when the path is null, the file
// cannot be read whole or is larger than limit bytes, with the reason in reason (when not null).
bool ReadWholeFile(const char* path, std::string* content, std::string* reason = nullptr, long long limit = 64LL << 20);
