/*
 * Runs File > Print report in two steps: PrintReport1Click asks for the title, builds the page's
 * heading, sets up the printer and starts the analysis panel, then PrintWaiting draws the page
 * once the panel has a result. bWaiting and FContent carry the request between the two steps; the
 * panel's resultReady signal brings a waiting request to print.
 */
#include "ui/ReportCommands.h"

#include "acquisition/Acquisition.h"
#include "acquisition/Global.h"
#include "chart/Chart2D.h"
#include "files/ReportPage.h"
#include "ui/AnalysisPanel.h"
#include "ui/WindowHost.h"

#include <QAction>
#include <QDateTime>
#include <QInputDialog>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QPrinter>

#include <stdexcept>

TReportCommands::TReportCommands(TWindowHost& Host, QMenu& File, QAction* Before, TSources Sources)
    : H(Host), S(std::move(Sources)) {
  PrintReport1 =
      NewMenuItem(File, "PrintReport1", QT_TRANSLATE_NOOP("TfrmMain", "Print &report…"), false);
  // The new item is taken off the end of the menu and put back before Before.
  File.removeAction(PrintReport1);
  File.insertAction(Before, PrintReport1);
  BindCommand(H, this, PrintReport1, [this] { PrintReport1Click(); });
  // The panel's result the report waits for.
  connect(S.Panel, &TAnalysisPanel::resultReady, this, [this] {
    // A result that arrives with no report waiting is ignored.
    if (bWaiting) RunWindowCommand(H, [this] { PrintWaiting(); });
  });
}

TReportCommands::~TReportCommands() = default;

double TReportCommands::RunLength() const {
  // The run's own length, as the Runs menu gives it: the total-time box holds the next run's.
  const std::int32_t nPts = H.Chart().Signal()->NbPts();
  // Example: 501 points at a 0.01 s step give 5 s; one point or none gives 0.
  return nPts > 1 ? (nPts - 1) * dTimeStep : 0.0;
}

void TReportCommands::PrintReport1Click() {
  if (H.Recording())
    throw std::runtime_error(
        WindowText(
            QT_TRANSLATE_NOOP("TfrmMain", "The report can be printed once the run has ended."))
            .toStdString());
  const QString run = S.RunName();
  QInputDialog ask(&H.Window());
  ask.setObjectName(QStringLiteral("ReportTitle"));
  ask.setWindowTitle(WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Print report")));
  ask.setLabelText(WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Title of the report:")));
  // The last title typed is offered again; the first time it is the run's name.
  ask.setTextValue(szLastTitle.isEmpty() ? run : szLastTitle);
  // Cancelling leaves the last title and any earlier waiting report untouched.
  if (ask.exec() != QDialog::Accepted) return;
  szLastTitle = ask.textValue().trimmed();

  auto content = std::make_unique<TReportContent>();
  content->szTitle = szLastTitle;
  const QLocale locale = QLocale::system();
  content->aHeading << WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Date: %1"))
                           .arg(QDateTime::currentDateTime().toString(
                               QStringLiteral("yyyy-MM-dd HH:mm")));
  content->aHeading << WindowText(QT_TRANSLATE_NOOP("TfrmMain", "Run: %1, length %2 s, step %3 ms"))
                           .arg(run.isEmpty() ? WindowText(QT_TRANSLATE_NOOP("TfrmMain", "none"))
                                              : run,
                                locale.toString(RunLength(), 'g', 6),
                                locale.toString(dTimeStep * 1000, 'g', 6));

  if (!FPrinter) {
    // The printer is made once and kept, so its settings carry over to later reports.
    FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    FPrinter->setPageSize(QPageSize(QPageSize::A4));
  }
  // The printer is set up now; the page is drawn once the panel's result is there.
  bWaiting = false;
  FContent = std::move(content);
  if (!SetUpReportPrinter(*FPrinter, S.Setup(), S.RunFile(), FContent->szTitle)) {
    // When set-up is declined the content is dropped and nothing waits.
    FContent.reset();
    return;
  }
  if (!S.Panel->isVisible()) S.Panel->show();
  S.Analyse();
  bWaiting = true;
  // If the panel already has its result, the page prints at once instead of waiting for the
  // signal.
  if (!S.Panel->Pending()) PrintWaiting();
}

void TReportCommands::PrintWaiting() {
  if (!bWaiting || !FContent || S.Panel->Pending()) return;
  // Cleared first, so each request prints at most one page.
  bWaiting = false;
  // A run started since: its data is not what the report was asked for.
  if (H.Recording()) return;
  FContent->szResults = S.Panel->Text();
  if (S.PlaceMarkers) S.PlaceMarkers();
  // The content is moved out, so no report is left waiting after the print.
  const std::unique_ptr<TReportContent> content = std::move(FContent);
  PrintReportPage(H.Chart(), *FPrinter, *content);
}
