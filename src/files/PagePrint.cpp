/*
 * Sets up a printer and prints one page on it. SetUpPrinter switches to PDF output when no printer
 * is installed and proposes a file name. The caller's TPdfProposal records which printer got which
 * name, so a later set-up can tell its own proposal from a name the user typed. PrintOnePage then
 * sends PDF output through WritePdfPage, which builds the whole document in memory, and anything
 * else straight to the printer.
 */
#include "files/PagePrint.h"

#include "base/CheckedFile.h"
#include "files/Dialogs.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

bool SetUpPrinter(QPrinter& Printer, TPrinterSetupDialog& Setup, TPdfProposal& Proposal,
                  const std::string& szPdfName, QPageLayout::Orientation Orientation,
                  const QString& szDocName) {
  // With no printer installed the PDF writer is the only device, so the format is forced before
  // the file-name logic below looks at it.
  if (QPrinterInfo::availablePrinterNames().isEmpty() &&
      Printer.outputFormat() != QPrinter::PdfFormat)
    Printer.setOutputFormat(QPrinter::PdfFormat);
  // The proposal is renewed for each run unless the user chose another file.
  const bool bOurs = Proposal.pPrinter == &Printer && Printer.outputFileName() == Proposal.szName;
  if (Printer.outputFormat() == QPrinter::PdfFormat &&
      (Printer.outputFileName().isEmpty() || bOurs)) {
    Proposal = {&Printer, QFile::decodeName(QByteArray::fromStdString(szPdfName))};
    Printer.setOutputFileName(Proposal.szName);
  }
  Printer.setPageOrientation(Orientation);
  // The orientation is set before the dialog, so the dialog shows it and the user may change it;
  // on cancel the document name is left as it was.
  if (!Setup.Execute(Printer)) return false;
  Printer.setDocName(szDocName);
  return true;
}

void PrintOnePage(QPrinter& Printer, const TPageDrawing& Draw) {
  // The PDF writer cannot tell a failed write: the page goes through the checked writer.
  if (Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty()) {
    // Layout, resolution, title and creator come from the printer, so the file matches what the
    // dialog set up.
    WritePdfPage(QFile::encodeName(Printer.outputFileName()).toStdString(), Printer.pageLayout(),
                 Printer.resolution(), Printer.docName(), Printer.creator(), Draw);
    return;
  }
  Draw(Printer, Printer.pageLayout().orientation() == QPageLayout::Landscape);
}

void WritePdfPage(const std::string& szFileName, const QPageLayout& Layout, int nResolution,
                  const QString& szTitle, const QString& szCreator, const TPageDrawing& Draw) {
  // If Draw throws, nothing reaches the file, since the bytes are written only after the block
  // below has closed.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(szTitle);
    writer.setCreator(szCreator);
    writer.setResolution(nResolution);
    writer.setPageLayout(Layout);
    Draw(writer, Layout.orientation() == QPageLayout::Landscape);
  } // the writer ends the document here
  WriteFileAtomic(szFileName, std::string_view(bytes.constData(), size_t(bytes.size())));
}
