#pragma once
// The page a student hands in: a title, a few heading lines (the date, the run), the chart
// drawn as it prints (the chart's own printing, on part of the page), and the results text
// below it in two columns; on one page, the text set smaller and then the graph made smaller
// when it is long, and only a text too long even so goes on over further pages.

#include <QString>
#include <QStringList>

#include <string>

class QPagedPaintDevice;
class QPrinter;
class TChart2D;
class TPrinterSetupDialog;

struct TReportContent {
  QString szTitle;
  QStringList aHeading; // one line each, under the title
  // The results as the analysis panel shows them: a line each; leading spaces indent it, a line
  // that starts at the margin heads what follows.
  QString szResults;
};

// Draws the report on the device's page (its resolution and size are read from it).
void DrawReportPage(TChart2D& Chart, QPagedPaintDevice& Page, const TReportContent& Content);

// The report's PDF proposed where no printer is installed: as the print command's, its name
// ending in "-report" ("pendulum-report.pdf").
std::string DefaultReportPdfName(const std::string& szRunFile);

// The report command's printing. First the printer set up in portrait (the set-up dialog may
// change it), the document named after the title; false when the user cancels.
bool SetUpReportPrinter(QPrinter& Printer, TPrinterSetupDialog& Setup, const std::string& szRunFile,
                        const QString& szTitle);
// Then the page (or pages), on the printer as set up.
void PrintReportPage(TChart2D& Chart, QPrinter& Printer, const TReportContent& Content);
