#pragma once
// The experiment series in the window: View > Series shows the Series dock; File > Open series
// and Save series (also buttons of the dock) read and write its file.
#include "ui/SeriesDock.h"

#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QMenu;
class TFileDialog;

class TSeriesCommands : public QObject {
  Q_OBJECT
public:
  struct TWindow {
    QMainWindow* Window = nullptr;
    QMenu* File = nullptr;
    QAction* FileBefore = nullptr; // the File menu's items go before this one
    QMenu* View = nullptr;
    // The window's file dialogs, as they stand when a command runs.
    std::function<TFileDialog&()> SaveDialog;
    std::function<TFileDialog&()> OpenDialog;
    // The run on display, or none.
    std::function<std::optional<TSeriesDock::TRunSource>()> ShownRun;
    // Runs a command under the window's error handler.
    std::function<void(const std::function<void()>&)> RunCommand;
  };
  explicit TSeriesCommands(TWindow Window);

  QAction* Series1;     // View > Series
  QAction* SaveSeries1; // File > "Save series ...", and the dock's button
  QAction* OpenSeries1; // File > "Open series ...", and the dock's button
  TSeriesDock* Dock;

  void SeriesExecute();
  void SaveSeriesExecute();
  void OpenSeriesExecute();

private:
  TWindow W;
};
