// Placeholder for the HTTP reader that the application object and the network tasks hold as a member.
// Nothing of it is ever called: the transfers themselves go through libcurl in the tasks. It is kept
// deliberately empty so that those classes keep their shape; give it behaviour only when a caller needs it.
#pragma once

class CHttpReader {
public:
    CHttpReader() = default;
    CHttpReader(const CHttpReader&) = delete;
    CHttpReader& operator=(const CHttpReader&) = delete;
    ~CHttpReader() = default;
};
