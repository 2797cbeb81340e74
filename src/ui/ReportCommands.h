#pragma once
// File > Print report: one page to hand in, with a title the user types, the date, the run, the
// graph as it prints, and the analysis panel's results for the markers' range (the panel is
// opened when it is hidden, and the page printed once its result is there).
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QPrinter;
class TAnalysisPanel;
class TPrinterSetupDialog;
class TWindowHost;
struct TReportContent;

class TReportCommands : public QObject {
public:
  struct TSources {
    TAnalysisPanel* Panel = nullptr;
    // Starts the panel's analysis of the markers' range.
    std::function<void()> Analyse;
    // The run as the title names it ("swing.vlx", "Run 3 (not saved)"), empty for none.
    std::function<QString()> RunName;
    // The file the print commands propose the PDF beside.
    std::function<std::string()> RunFile;
    // The chart's cursors placed at their markers' values, as before any print.
    std::function<void()> PlaceMarkers;
    // The printer set-up dialog the print commands share.
    std::function<TPrinterSetupDialog&()> Setup;
  };
  // Adds "Print report…" to the File menu before Before.
  TReportCommands(TWindowHost& Host, QMenu& File, QAction* Before, TSources Sources);
  ~TReportCommands() override;

  QAction* PrintReport1;

  void PrintReport1Click();
  // A report asked for waits for the panel's result.
  bool Waiting() const { return bWaiting; }

private:
  void PrintWaiting();
  double RunLength() const;
  TWindowHost& H;
  TSources S;
  std::unique_ptr<QPrinter> FPrinter;
  std::unique_ptr<TReportContent> FContent; // of the report waiting
  bool bWaiting = false;
  QString szLastTitle;
};
