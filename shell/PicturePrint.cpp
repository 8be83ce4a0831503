// One picture on one page, to a printer or through a whole-file replacement to a PDF file.
#include "shell/PicturePrint.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "app/controls/MessageSink.h"
#include "app/files/FileReplace.h"
#include "app/files/NativePath.h"
#include "basekit/AskedReplacement.h"
#include "view/SceneImage.h"

namespace {

bool DrawPage(const QImage& image, QPagedPaintDevice* device) {
    QPainter painter;
    if (!painter.begin(device))
        return false;
    painter.drawImage(SceneImage::FitToPage(image.size(), painter.viewport()), image);
    return painter.end();
}

// The printer writes the file itself, rather than a print preview drawing its pages (whose engine
// is no PDF engine, though the printer keeps the file name chosen earlier).
bool WritesPdfFile(QPrinter* printer) {
    return !printer->outputFileName().isEmpty() && printer->paintEngine() &&
           printer->paintEngine()->type() == QPaintEngine::Pdf;
}

} // namespace

bool PrintPicture(const QImage& image, QPrinter* printer, QString* problem, QWidget* parent) {
    if (!WritesPdfFile(printer)) {
        if (DrawPage(image, printer))
            return true;
        *problem = QString("Cannot print on %1.").arg(printer->printerName());
        return false;
    }
    // The same page as the printer would make: its page layout (size, orientation, margins, full
    // page), resolution, PDF version and document name; grey where the printer would print grey.
    const QString file = printer->outputFileName();
    const QByteArray path = EncodeNativePath(file);
    const SFileState answered = LookAtFile(path.toStdString());
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bytes);
        pdf.setPageLayout(printer->pageLayout());
        pdf.setResolution(printer->resolution());
        pdf.setPdfVersion(printer->pdfVersion());
        pdf.setTitle(printer->docName());
        pdf.setCreator(printer->creator());
        const bool grey = printer->colorMode() == QPrinter::GrayScale;
        if (!DrawPage(grey ? image.convertToFormat(QImage::Format_Grayscale8) : image, &pdf)) {
            *problem = QString("Cannot print to %1.").arg(file);
            return false;
        }
    }
    QString reason;
    bool declined = false;
    SAskedReplacement save;
    save.answered = &answered;
    save.ask = [parent, &file, &declined] {
        declined = ShowMessage(parent, QMessageBox::Question, "Print", ReplaceExistingFileQuestion(file),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes;
        return !declined;
    };
    save.write = [&path, &bytes, &reason](const SFileState& expected, bool* changed) {
        return ReplaceFileContents(path, bytes.data(), &reason, &expected, changed);
    };
    if (ReplaceAfterAsking(path.toStdString(), save))
        return true;
    *problem = declined ? QString() : QString("Cannot print to %1:\n%2").arg(file, reason);
    return false;
}
