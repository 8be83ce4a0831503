// Ask, then write while the file is as the answer saw it; ask again where it is not.
#include "basekit/AskedReplacement.h"

bool ReplaceAfterAsking(const std::string& path, const SAskedReplacement& save) {
    const SFileState* answered = save.answered;
    for (;;) {
        // Looked at before the question is worked out: a change after this look, the question's own
        // reading of the file included, shows at the write.
        const SFileState state = answered ? *answered : LookAtFile(path);
        if (state.exists && !answered && !save.ask())
            return false;
        answered = nullptr;
        bool changed = false;
        if (save.write(state, &changed))
            return true;
        if (!changed)
            return false;
    }
}
