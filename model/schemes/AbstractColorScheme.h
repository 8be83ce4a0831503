// The root of the alignment colour schemes: a named singleton that colours cells or columns of an
// alignment store. Colours are words 0x00BBGGRR.
#pragma once

#include <string>

class CAlignmentStore;

typedef unsigned int ColorWord;

class CAbstractColorScheme {
public:
    CAbstractColorScheme() = default;
    virtual ~CAbstractColorScheme() = default;
    CAbstractColorScheme(const CAbstractColorScheme&) = delete;
    CAbstractColorScheme& operator=(const CAbstractColorScheme&) = delete;

    // Tells the scheme that it now colours store, so that it recomputes what it derives from a store
    // (its Update). The scheme keeps no pointer to the store: every colour query names its store, so
    // a deleted store can never be read through a scheme.
    virtual void SetAlignmentStore(CAlignmentStore* store);
    // Copies the name as strncpy does with size as the limit; 0 for a null buffer, else 1.
    virtual int GetSchemeName(char* buffer, int size) = 0;
    virtual void Update() {}

    std::string GetSchemeNameString();

    static void InitStatic() {}
    static void DestroyStatic() {}

protected:
    static int GetAAIndex(char symbol);
    // A name of one or two parts: the first part with size as the limit, the second into the room
    // the first leaves.
    static int CopySchemeName(const char* first, const char* second, char* buffer, int size);
};
