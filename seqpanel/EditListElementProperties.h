// The sequence editor's display settings: the shared settings of a sequence grid plus the one flag the
// alignment store reads while a fragmentation drag widens the alignment, where the new columns go.
#pragma once

#include "model/align/AlignmentEditSettings.h"
#include "seqpanel/ListElementProperties.h"

class CEditListElementProperties : public CListElementProperties, public CAlignmentEditSettings {
public:
    // True: columns a drag adds go to the start of the other rows; false (the default): to their end.
    bool GetBeginGapInsertion() const override { return m_bBeginGapInsertion; }
    void SetBeginGapInsertion(bool begin) { m_bBeginGapInsertion = begin; }

private:
    bool m_bBeginGapInsertion = false;
};
