// The multipart form body the alignment and modelling server reads: fixed delimiter lines, plain
// fields and file fields, appended as single-byte text in the order the caller gives.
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

private:
    void OpenPart(const char* name);

    std::string m_strBody;
};

// The whole content of a file, untranslated, as text; false when the path is null, the file
// cannot be read whole or is larger than limit bytes.
bool ReadWholeFile(const char* path, std::string* content, long long limit = 64LL << 20);
