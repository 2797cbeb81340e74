/*
 * Puts the series dock into the main window. The constructor creates the dock hidden on the right
 * and passes it the window's shown-run and command-runner callbacks. It then adds three actions: a
 * checkable View item, and Open and Save items that go both into the File menu and onto the dock
 * as buttons. Each action's trigger runs its Execute method through W.RunCommand, so any exception
 * reaches the window's error handler. Opening a series shows the dock and lists the runs that were
 * left out in a warning box.
 */
#include "ui/SeriesCommands.h"

#include "base/FileNames.h"
#include "files/Dialogs.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include <stdexcept>

namespace {

constexpr const char* kFilter = "Vorlinex series (*.json)|*.json";

// Options is assigned here rather than or-ed, so any extra flag must be added after this call, as
// OpenSeriesExecute does with ofFileMustExist.
void SeriesDialog(TFileDialog& Dialog) {
  Dialog.DefaultExt = "json";
  Dialog.Filter = kFilter;
  Dialog.FilterIndex = 1;
  Dialog.Options = FILE_DIALOG_OPTIONS;
}

} // namespace

TSeriesCommands::TSeriesCommands(TWindow Window) : QObject(Window.Window), W(std::move(Window)) {
  Dock = new TSeriesDock(W.Window);
  Dock->ShownRun = W.ShownRun;
  Dock->RunCommand = W.RunCommand;
  W.Window->addDockWidget(Qt::RightDockWidgetArea, Dock);
  Dock->hide();

  Series1 = new QAction(tr("&Series"), this);
  Series1->setObjectName("Series1");
  Series1->setCheckable(true);
  W.View->addAction(Series1);
  SaveSeries1 = new QAction(tr("Save series ..."), this);
  SaveSeries1->setObjectName("SaveSeries1");
  OpenSeries1 = new QAction(tr("Open series ..."), this);
  OpenSeries1->setObjectName("OpenSeries1");
  // In the File menu, before its print items, and as buttons above the dock's table.
  if (W.File) W.File->insertActions(W.FileBefore, {OpenSeries1, SaveSeries1});
  Dock->AddFileButtons(OpenSeries1, SaveSeries1);

  // Reads isVisible rather than the signal's argument, so the View check mark follows the dock
  // however it was closed or shown, including by OpenSeriesExecute.
  connect(Dock, &QDockWidget::visibilityChanged, this,
          [this](bool) { Series1->setChecked(Dock->isVisible()); });
  // The member pointer f is captured by value, so each connection later calls its own Execute
  // method under RunCommand.
  auto bind = [this](QAction* a, void (TSeriesCommands::*f)()) {
    connect(a, &QAction::triggered, this, [this, f] { W.RunCommand([this, f] { (this->*f)(); }); });
  };
  bind(Series1, &TSeriesCommands::SeriesExecute);
  bind(SaveSeries1, &TSeriesCommands::SaveSeriesExecute);
  bind(OpenSeries1, &TSeriesCommands::OpenSeriesExecute);
}

void TSeriesCommands::SeriesExecute() {
  // The trigger has already toggled the check state, and that new state decides whether the dock
  // is shown.
  Dock->setVisible(Series1->isChecked());
}

void TSeriesCommands::SaveSeriesExecute() {
  TFileDialog& d = W.SaveDialog();
  SeriesDialog(d);
  if (!d.Execute()) return;
  Dock->SaveSeries(d.FileName);
}

void TSeriesCommands::OpenSeriesExecute() {
  TFileDialog& d = W.OpenDialog();
  SeriesDialog(d);
  d.Options |= ofFileMustExist;
  if (!d.Execute()) return;
  // If opening throws, the show below is skipped and the exception goes to the window's handler,
  // because every command runs through RunCommand.
  const std::vector<std::string> problems = Dock->OpenSeries(d.FileName);
  Dock->show();
  if (problems.empty()) return;
  std::string text = tr("These runs of the series were left out:").toStdString();
  for (const std::string& p : problems)
    text += "\n" + p;
  MessageBoxes().Show(tr("Open series").toStdString(), text, TMsgDlgType::mtWarning, mbOK);
}
