// The multipart form body the alignment and modelling server reads: fixed delimiter lines, plain
// fields and file fields, appended as single-byte text in the order the caller gives. A text that
// holds the delimiter line is refused, as it would split its part in two.
#pragma once

#include <string>

class CMultipartBody {
public:
    // The delimiter line that opens every part ("--" followed by the boundary).
    static const char* const DELIMITER;
    // The request's content type, naming the boundary of the delimiter line.
    static std::string ContentTypeHeader();

    // A plain field: its value, or nothing when the value is null.
    void AddField(const char* name, const char* value);
    // A file field: the file name and the content (each empty when null); the content ends at its
    // first zero byte, as the server reads it as text.
    void AddFile(const char* name, const char* fileName, const char* content);
    // Closes the body and returns it.
    std::string Finish();

    // The first field whose value, file name or content holds the delimiter line (empty when none).
    // Such a text would end its part early and make the rest of it a part of its own, so it is left
    // out and the body must not be sent.
    const std::string& GetRefusedField() const { return m_strRefused; }
    // The message that refuses a request because of that field.
    static std::string RefusedFieldText(const std::string& field);

private:
    void OpenPart(const char* name);
    // False (and the field noted) when text holds the delimiter line.
    bool Accept(const char* name, const char* text);

    std::string m_strBody;
    std::string m_strRefused;
};

// The whole content of a file, untranslated, as text; false when the path is null, the file
// cannot be read whole or is larger than limit bytes.
bool ReadWholeFile(const char* path, std::string* content, long long limit = 64LL << 20);
