#pragma once
// The print commands' way to one printed page: the printer set up (the PDF writer where no
// printer is installed, with a file proposed), then the page drawn on it. On the PDF writer the
// page is made in memory and written through the checked writer, which tells a failed write.

#include <QPageLayout>
#include <QString>

#include <functional>
#include <string>

class QPaintDevice;
class QPrinter;
class TPrinterSetupDialog;

// The file a command last proposed to a printer, to tell it from one the user chose.
struct TPdfProposal {
  const QPrinter* pPrinter = nullptr;
  QString szName;
};

// Sets the printer to the orientation; on the PDF writer (the device where no printer is
// installed) proposes szPdfName unless the user chose another file since the command's last
// proposal; runs the set-up dialog; names the document. False when the user cancels.
bool SetUpPrinter(QPrinter& Printer, TPrinterSetupDialog& Setup, TPdfProposal& Proposal,
                  const std::string& szPdfName, QPageLayout::Orientation Orientation,
                  const QString& szDocName);

// Draws a page on a device; bLandscape: the device's orientation.
using TPageDrawing = std::function<void(QPaintDevice& Page, bool bLandscape)>;

// Draws one page on the printer as the set-up left it (a drawing may begin further pages on
// it); a PDF file goes through WritePdfPage.
void PrintOnePage(QPrinter& Printer, const TPageDrawing& Draw);

// Draws one PDF page in memory, then writes it to the file through the checked writer.
void WritePdfPage(const std::string& szFileName, const QPageLayout& Layout, int nResolution,
                  const QString& szTitle, const QString& szCreator, const TPageDrawing& Draw);
