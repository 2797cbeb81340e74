// The experiment series: the window's side of the Series dock.
#include "ui/FMain.h"

#include "chart/Chart2D.h"
#include "chart/Cursor.h"
#include "run/RunRecord.h"
#include "ui/ErrorHandler.h"
#include "ui/RunsMenu.h"

#include <QFileInfo>

#include <algorithm>

void TfrmMain::CreateSeriesCommands() {
  TSeriesCommands::TWindow w;
  w.Window = this;
  w.File = Fichier1;
  for (QAction* a : Fichier1->actions())
    if (a->objectName() == QLatin1String("N1")) w.FileBefore = a;
  w.View = View->View1;
  w.SaveDialog = [this]() -> TFileDialog& { return *SaveDialog; };
  w.OpenDialog = [this]() -> TFileDialog& { return *OpenDialog; };
  w.RunCommand = [this](const std::function<void()>& Command) {
    RunWindowCommand(*static_cast<TWindowHost*>(this), Command);
  };
  w.ShownRun = [this]() -> std::optional<TSeriesDock::TRunSource> {
    if (bInRun || MainGraph->Signal()->NbPts() <= 1) return std::nullopt;
    TSeriesDock::TRunSource s;
    s.Record = std::make_shared<TRunRecord>(CaptureRun(*MainGraph));
    s.szFile = szCurrentPath;
    if (!s.szFile.empty())
      s.szName = QFileInfo(szCurrentFile).fileName().toStdString();
    else if (Runs->ShownRun())
      s.szName = tr("Run %1").arg(Runs->ShownRun()).toStdString();
    else
      s.szName = tr("Run shown").toStdString();
    if (const TRunParameters* p = Runs->ParametersOf(Runs->ShownRun())) {
      s.nRun = Runs->ShownRun();
      s.aParameters = *p;
    } else if (!bUnsaved) {
      // A file of the series added again comes with the values its row has.
      s.aParameters = Series->Dock->ParametersOfFile(szCurrentPath);
    }
    // The range the analysis panel shows: between the vertical markers when they are on.
    const TUCursor& c0 = *MainGraph->aCursor[0];
    const TUCursor& c1 = *MainGraph->aCursor[1];
    if (c0.Active()) {
      s.dFrom = std::min(c0.Value(), c1.Value());
      s.dTo = std::max(c0.Value(), c1.Value());
    }
    return s;
  };
  Series = std::make_unique<TSeriesCommands>(std::move(w));
  // A run's values are one: typed in the dock or in the Runs menu, each shows them.
  Series->Dock->ParameterTyped = [this](int32_t nRun, const TRunParameter& p) {
    Runs->SetParameter(nRun, p);
  };
  Runs->SuggestedParameters = [this] { return Series->Dock->Parameters(); };
  // A file opened has its values in the series only: one place, whichever side edits them.
  Runs->FileParameters = [this] { return Series->Dock->ParametersOfFile(szCurrentPath); };
  Runs->FileParametersEdited = [this](const TRunParameters& p) {
    Series->Dock->FileParametersChanged(szCurrentPath, p);
  };
  Runs->ParametersEdited = [this](int32_t nRun) {
    if (const TRunParameters* p = Runs->ParametersOf(nRun))
      Series->Dock->RunParametersChanged(nRun, *p);
  };
}
