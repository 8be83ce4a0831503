// The store tells its primary colour scheme when its statistics change, so column-dependent
// colours follow every edit.
#include <gtest/gtest.h>

#include "model/align/AlignmentStore.h"
#include "model/schemes/AbstractPrimaryColorScheme.h"
#include "test_align_util.h"

namespace {
class CCountingScheme : public CAbstractPrimaryColorScheme {
public:
    int m_nUpdates = 0;
    int GetSchemeName(char* buffer, int size) override {
        if (size > 0) buffer[0] = '\0';
        return 0;
    }
protected:
    void UpdateColors() override { ++m_nUpdates; }
};
}  // namespace

TEST(AlignmentStoreSchemes, UpdateReachesThePrimaryScheme) {
    CAlignmentStore store;
    FillStore(store, {"ACDE", "A-DE"});
    CCountingScheme scheme;
    store.SetPrimaryColorScheme(&scheme);
    store.Update();
    EXPECT_EQ(scheme.m_nUpdates, 1);
    store.SetPrimaryColorScheme(nullptr);
    store.Update();
    EXPECT_EQ(scheme.m_nUpdates, 1);
}
