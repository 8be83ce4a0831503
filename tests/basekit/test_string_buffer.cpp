// Growable text: appending, emptying, and who owns the text after the buffer is gone.
#include "basekit/StringBuffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringBuffer, AppendsPiecesInOrder) {
    struct Case { std::vector<const char*> pieces; std::string text; };
    const Case cases[] = {
        {{}, ""},
        {{"abc"}, "abc"},
        {{"0.", "  ", "abc"}, "0.  abc"},
        {{nullptr, "x", nullptr, ""}, "x"},
    };
    for (const Case& c : cases) {
        CStringBuffer buffer;
        bool flag = false;
        for (const char* piece : c.pieces) buffer.Append(piece, flag = !flag);  // the flag changes nothing
        EXPECT_EQ(std::string(buffer.GetBuffer()), c.text);
        EXPECT_EQ(buffer.GetLength(), c.text.size());
        buffer.DestroyBuffer();  // a handed-out text is otherwise the caller's to free
    }
}

TEST(StringBuffer, GrowsPastManyReallocations) {
    CStringBuffer buffer;
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        std::string piece = std::to_string(i) + ",";
        buffer.Append(piece.c_str(), false);
        expected += piece;
    }
    EXPECT_EQ(std::string(buffer.GetBuffer()), expected);
    buffer.DestroyBuffer();
}

TEST(StringBuffer, DestroyBufferEmptiesForTheNextLine) {
    CStringBuffer buffer;
    buffer.Append("first line", false);
    EXPECT_STREQ(buffer.GetBuffer(), "first line");
    buffer.DestroyBuffer();
    EXPECT_EQ(buffer.GetLength(), 0u);
    EXPECT_STREQ(buffer.GetBuffer(), "");
    buffer.Append("second", false);
    EXPECT_STREQ(buffer.GetBuffer(), "second");
    buffer.DestroyBuffer();
}

TEST(StringBuffer, TextOutlivesTheBufferAndBelongsToTheCaller) {
    char* text = nullptr;
    {
        CStringBuffer buffer;
        buffer.Append("multipart body", false);
        text = buffer.GetBuffer();
    }
    EXPECT_STREQ(text, "multipart body");
    CStringBuffer::FreeBuffer(text);  // the sanitizer build reports a leak or double free here

    // Appending after GetBuffer takes the text back: the destructor releases it.
    CStringBuffer again;
    again.GetBuffer();
    again.Append("more", false);
}
