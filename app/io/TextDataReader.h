// Lines of a text held in memory (an alignment typed into a dialog) as a line source.
#pragma once

#include <string>

#include "model/DataSource.h"

class CTextDataReader : public CDataSource {
public:
    // Closes first, then keeps a copy of text and reads from its start. A null text leaves it closed.
    void Open(const char* text);

    using CDataSource::ReadLine;
    // The next line without its line end (LF, CR LF or a lone CR). After a last line without a
    // line end the reader is no longer open; a text that ends with a line end stays open and then
    // delivers nothing.
    int ReadLine(std::string& line) override;
    int IsOpen() override { return m_bOpen; }
    void Close() override;

private:
    std::string m_strText;
    size_t m_nPosition = 0;
    bool m_bOpen = false;
};
