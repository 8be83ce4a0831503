// What the alignment store reads of the sequence editor's settings: only the begin-gap-insertion flag.
#pragma once

// The editor's settings record implements this; the store keeps a non-owning pointer to it.
class CAlignmentEditSettings {
public:
    virtual ~CAlignmentEditSettings() = default;
    // True: columns that a fragmentation drag adds go to the start of the other rows; false: to their end.
    virtual bool GetBeginGapInsertion() const = 0;
};
