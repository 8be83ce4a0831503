// The library's exported functions: the factories and release functions of the two sequence windows
// and the host-less modal test of the viewer.
#include <new>

#include "seqpanel/AminoAcidListDlg.h"
#include "seqpanel/ISeqPanel.h"
#include "seqpanel/SeqEditorDialog.h"

namespace {
template <class Make>
CISeqPanel* Create(Make make) {
    try {
        return make();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool Destroy(CISeqPanel*& panel) {
    // Every panel of this library is a sequence window: the window's own destructor runs.
    delete static_cast<CBaseSeqDialog*>(panel);
    panel = nullptr;
    return true;
}
} // namespace

CISeqPanel* CreateSeqPanel(CSeqPanelHost* host) {
    return Create([host] { return static_cast<CISeqPanel*>(new CAminoAcidListDlg(host, nullptr)); });
}

CISeqPanel* CreateSeqEditorDialog(CSeqPanelHost* host) {
    return Create([host] { return static_cast<CISeqPanel*>(new CSeqEditorDialog(host, nullptr)); });
}

bool DestroySeqPanel(CISeqPanel*& panel) { return Destroy(panel); }

bool DestroySeqEditorDialog(CISeqPanel*& panel) { return Destroy(panel); }

void Test() {
    CAminoAcidListDlg viewer(nullptr, nullptr);
    static_cast<CISeqPanel&>(viewer).DoModal();
}
