// Printing a picture of the scene on one page, fitted and centred. Where the printer writes a PDF
// file (File > Print to a PDF file), the page is made in memory and the file replaced as a whole
// (ReplaceFileContents): Qt's PDF printer truncates the old file before it writes and reports
// success over writes that failed, so a full disk would leave a damaged file reported as printed.
#pragma once

#include <QImage>
#include <QString>

class QPrinter;
class QWidget;

// False with a message for the user in problem (naming the printer, or the file and the reason). The
// print dialog asked about an existing PDF file: the file is replaced only while it is as it was when
// the picture was handed over, and where another program changed it since, the user is asked again
// (over parent); problem is empty where the answer is No.
bool PrintPicture(const QImage& image, QPrinter* printer, QString* problem, QWidget* parent = nullptr);
