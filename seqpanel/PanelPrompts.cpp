// Message boxes and choosers of the sequence windows, routed through the host.
#include "seqpanel/PanelPrompts.h"

#include <QFileDialog>

#include "app/controls/MessageSink.h"
#include "app/document/SeqPanelHost.h"
#include "dialogs/ColoredButton.h"

QMessageBox::StandardButton PanelMessage(CSeqPanelHost* host, QWidget* parent, QMessageBox::Icon icon,
                                         const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) {
    // With a host, the host shows the box; otherwise it is shown directly with the same arguments.
    // Either way the caller gets the button pressed.
    if (host)
        return host->ShowPanelMessage(parent, icon, caption, text, buttons, defaultButton);
    return ShowMessage(parent, icon, caption, text, buttons, defaultButton);
}

bool PanelChooseColor(CSeqPanelHost* host, COLORREF initial, COLORREF* chosen) {
    if (host)
        return host->ChoosePanelColor(initial, chosen);
    // Without a host, a fully opened colour dialog starts at initial.
    CSilenceColorDialog dialog(initial, CSilenceColorDialog::CC_FULLOPEN);
    if (dialog.DoModal() != IDOK)
        return false;
    *chosen = dialog.GetColor();
    return true;
}

QString PanelChooseSaveFile(CSeqPanelHost* host, QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filters, QString* chosenFilter) {
    if (host)
        return host->ChoosePanelSaveFile(parent, caption, folder, filters, chosenFilter);
    // The editor asks about an existing file itself, once the file's final name is known.
    return QFileDialog::getSaveFileName(parent, caption, folder, filters, chosenFilter,
                                        QFileDialog::DontConfirmOverwrite);
}
