#include "ui/RunsMenu.h"

#include "acquisition/Global.h"
#include "base/CheckedFile.h"
#include "base/NumberText.h"
#include "chart/Chart2D.h"
#include "chart/FloatFormat.h"
#include "run/RunRecord.h"
#include "ui/ErrorHandler.h"
#include "ui/FMain.h"
#include "ui/MessageBox.h"
#include "ui/RunParametersDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// The kept run behind the current one: the curves' colours, lighter.
// Dark enough that the legend's names stay legible on white.
constexpr TColor kComparedColors[2] = {0x707070, 0x5050C8};

QString Seconds(double dValue) {
  return QString::fromStdString(FloatToStrF(dValue, ffFixed, 15, 2));
}

std::string Utf8(const QString& s) {
  return s.toUtf8().toStdString();
}

// "L = 0,5 m, m = 0,2 kg" with the program's decimal separator.
QString ParametersText(const TRunParameters& Parameters) {
  QStringList items;
  for (const TRunParameter& p : Parameters) {
    QString v = QString::fromStdString(FormatNumber(p.dValue, 10))
                    .replace('.', QString::fromStdString(GetFormatSettings().DecimalSeparator));
    items << QString::fromStdString(p.szName) + QStringLiteral(" = ") + v +
                 (p.szUnit.empty() ? QString()
                                   : QStringLiteral(" ") + QString::fromStdString(p.szUnit));
  }
  return items.join(QStringLiteral(", "));
}

} // namespace

TRunsMenu::TRunsMenu(TfrmMain& Window, QAction* Before) : W(Window) {
  Menu = new QMenu(tr("&Runs"), &W);
  Menu->setObjectName(QStringLiteral("RunsMenu"));
  W.MainMenu->insertMenu(Before, Menu);
  CompareMenu = new QMenu(tr("&Compare with"), Menu);
  CompareMenu->setObjectName(QStringLiteral("CompareMenu"));
  Store = std::make_unique<TRecoveryStore>();
  // Runs past the bound leave once their copy is on disk, which the writer says.
  Store->SetOnDone([this] {
    QMetaObject::invokeMethod(
        this, [this] { Trim(); }, Qt::QueuedConnection);
  });
  Rebuild();
}

TRunsMenu::~TRunsMenu() {
  // The writer finishes before anything it calls back goes.
  Store.reset();
}

// ---------------------------------------------------------------------------------------------
// The run in progress

void TRunsMenu::RunStarted() {
  bRunOn = true;
  bKept = bDiscardRun = false;
  // Numbered from its start, so that the title can name it.
  nRunNumber = History.TakeNumber();
  tRunStart = QDateTime::currentDateTime();
  bFileShown = false;
  Live.reset();
  Rebuild();
}

void TRunsMenu::RunProgress(int32_t nSamples) {
  if (!bRunOn || bKept || bDiscardRun || nSamples <= 0 || !bLiveCopies) return;
  if (nRunNumber == 0) nRunNumber = History.TakeNumber();
  if (!Live) Live.emplace(*Store, nRunNumber, tRunStart, dRequestedTime);
  Live->Progress(nSamples);
}

void TRunsMenu::RunEnded(int32_t nSamples, bool bReplaced) {
  if (!bRunOn) return;
  // Kept already when a file was opened during it; else as it ended.
  if (nSamples > 0 && !bReplaced) KeepRun();
  bRunOn = false;
  Live.reset();
  Rebuild();
  Trim();
  QTimer::singleShot(0, this, [this] { ReportErrors(); });
}

void TRunsMenu::BeforeOpen() {
  if (bRunOn && !bKept) KeepRun();
}

void TRunsMenu::KeepRun() {
  if (nRunNumber == 0) nRunNumber = History.TakeNumber();
  auto record = std::make_shared<const TRunRecord>(CaptureRun(*W.MainGraph));
  if (bDiscardRun) {
    // The user discarded it while it recorded: its copy goes aside.
    Store->Discard(nRunNumber);
    bKept = true;
    return;
  }
  const std::string szSaved = W.RunUnsaved() ? std::string() : W.CurrentFile().toStdString();
  if (bKept) {
    // Its end, after it was kept as it stood.
    History.Replace(nRunNumber, record);
    if (!History.Find(nRunNumber) || History.Find(nRunNumber)->Saved()) return;
  } else {
    TKeptRun run;
    run.nNumber = nRunNumber;
    run.tStart = tRunStart;
    run.Record = record;
    run.szSavedAs = szSaved;
    History.Add(std::move(run));
    bKept = true;
    nShown = nRunNumber;
  }
  if (szSaved.empty())
    Store->Write(nRunNumber, tRunStart, record);
  else
    Store->Remove(nRunNumber);
  Rebuild();
}

void TRunsMenu::FileOpened() {
  nShown = 0;
  bFileShown = true;
  Rebuild();
}

void TRunsMenu::Saved(const std::string& szFile) {
  // A run saved while it records is marked when it is kept.
  if (bRunOn && !bKept) return;
  if (nShown) SaveKept(nShown, szFile);
}

void TRunsMenu::SaveKept(int32_t nRun, const std::string& szFile) {
  History.MarkSaved(nRun, szFile);
  Store->Remove(nRun);
  Rebuild();
}

// ---------------------------------------------------------------------------------------------
// The question about runs not saved

bool TRunsMenu::ConfirmDiscard() {
  // The runs a recovery in progress has read so far are counted.
  RecoveryProgress();
  // The display's run counts once, whether kept already or still recording.
  const bool bCurrent = W.RunUnsaved();
  std::vector<int32_t> others;
  for (int32_t n : History.Unsaved())
    if (!(bCurrent && n == nShown && !(bRunOn && !bKept))) others.push_back(n);
  const size_t nUnsaved = others.size() + (bCurrent ? 1 : 0);
  if (nUnsaved == 0) return true;

  if (others.empty()) {
    // The window's own question, as it was before runs were kept.
    switch (MessageBoxes().Show(MessageCaption(),
                                Utf8(QCoreApplication::translate(
                                    "TfrmMain", "The current run has not been saved. Save it?")),
                                TMsgDlgType::mtConfirmation, mbSave | mbDiscard | mbCancel)) {
    case mbSave:
      W.SaveCCDLineExecute();
      return !W.RunUnsaved();
    case mbDiscard:
      DiscardUnsaved();
      return true;
    default:
      return false;
    }
  }

  const QString text = nUnsaved == 1
                           ? tr("Run %1 has not been saved. Save it?").arg(others.front())
                           : tr("%n runs have not been saved. Save them?", nullptr, int(nUnsaved));
  switch (MessageBoxes().Show(MessageCaption(), Utf8(text), TMsgDlgType::mtConfirmation,
                              mbSaveEach | mbDiscard | mbCancel)) {
  case mbSaveEach:
    for (int32_t n : others) {
      // Each dialog says which run it saves.
      W.SaveDialog->Title = Utf8(tr("Save run %1").arg(n));
      const std::string szFile =
          SaveRunAs(*W.SaveDialog, *RecordOf(n), "run" + std::to_string(n) + ".vlx");
      W.SaveDialog->Title.clear();
      if (szFile.empty()) return false; // the others stay as they are
      SaveKept(n, szFile);
      if (n == nShown) W.ShowsRun(szFile, false);
    }
    if (bCurrent && W.RunUnsaved()) {
      W.SaveCCDLineExecute();
      return !W.RunUnsaved();
    }
    return true;
  case mbDiscard:
    DiscardUnsaved();
    return true;
  default:
    return false;
  }
}

void TRunsMenu::DiscardUnsaved() {
  for (int32_t n : History.Unsaved()) {
    Store->Discard(n);
    History.Remove(n);
    if (n == nShown) nShown = 0;
    if (n == nCompared) CompareWith(0);
  }
  if (bRunOn && !bKept) bDiscardRun = true;
  Rebuild();
}

void TRunsMenu::KeepForExit() {
  // Nothing is called back into a window that is going.
  Store->SetOnDone(nullptr);
  if (bRunOn && !bKept) {
    const int32_t nPoints = W.MainGraph->Signal()->NbPts();
    if (nRunNumber == 0 && nPoints >= 2) nRunNumber = History.TakeNumber();
    if (bDiscardRun) {
      Store->Discard(nRunNumber);
    } else if (nPoints >= 2) {
      // As a run stopped at a refresh ends: the sample in hand is its trailing point.
      TRunRecord record = CaptureRun(*W.MainGraph);
      record.dTotalTime = (nPoints - 2) * dTimeStep;
      Store->Write(nRunNumber, tRunStart, std::make_shared<const TRunRecord>(std::move(record)));
    }
    bKept = true;
  }
  Store->Flush();
}

// ---------------------------------------------------------------------------------------------
// Recovery at start-up

void TRunsMenu::OfferRecovery() {
  Store->FindLeftoversInBackground([this] {
    QMetaObject::invokeMethod(
        this, [this] { LeftoversFound(); }, Qt::QueuedConnection);
  });
}

void TRunsMenu::LeftoversFound() {
  // Not over a run that records, nor over another box or dialog: after them.
  if (W.isVisible() && (W.IsRunning() || QApplication::activeModalWidget())) {
    QTimer::singleShot(250, this, [this] { LeftoversFound(); });
    return;
  }
  std::optional<TLeftovers> found = Store->TakeLeftovers();
  // A window that closed meanwhile leaves them for the next start.
  if (!found || !W.isVisible()) return;
  RunCommand(&W, [this, &found] { ShowRecoveryBox(*found); });
}

void TRunsMenu::ShowRecoveryBox(TLeftovers& found) {
  if (found.Empty()) {
    ReportErrors();
    return;
  }
  QString text;
  if (!found.Copies.empty()) {
    text = tr("VORLINEX did not end normally last time. These runs had not been saved:");
    for (const TRecoveryCopy& c : found.Copies) {
      const QString started = QLocale().toString(c.tStart, QLocale::ShortFormat);
      // A copy made while its run recorded says how much of the run it holds.
      text += QLatin1Char('\n') +
              (c.Partial() ? tr("Run %1, started %2, %3 s of %4 s")
                                 .arg(c.nRun)
                                 .arg(started, Seconds(c.dLength),
                                      QString::fromStdString(
                                          FloatToStrF(c.dRequested, ffGeneral, 15, 0)))
                           : tr("Run %1, started %2, %3 s")
                                 .arg(c.nRun)
                                 .arg(started, Seconds(c.dLength)));
    }
  }
  for (const std::string& dir : found.ReadOnly)
    text += QStringLiteral("\n") +
            tr("The folder %1 cannot be written: its runs can be recovered, but their copies "
               "stay there.")
                .arg(QString::fromStdString(dir));
  if (!found.Damaged.empty()) {
    if (!text.isEmpty()) text += QStringLiteral("\n\n");
    const QString aside = QString::fromStdString(
        std::filesystem::path(found.Damaged.front().szKeptAs).parent_path().string());
    text += tr("These recovery copies are damaged and were put aside in %1:").arg(aside);
    for (const TDamagedCopy& d : found.Damaged)
      text += QLatin1Char('\n') + QString::fromStdString(d.szName) + QStringLiteral(": ") +
              QString::fromStdString(d.szReason);
  }
  if (!found.Skipped.empty()) {
    if (!text.isEmpty()) text += QStringLiteral("\n\n");
    text += tr("These entries of the recovery folder could not be read and were left as they "
               "are:");
    for (const std::string& s : found.Skipped)
      text += QLatin1Char('\n') + QString::fromStdString(s);
  }
  if (found.Copies.empty()) {
    MessageBoxes().Show(MessageCaption(), Utf8(text), TMsgDlgType::mtWarning, mbOK);
    ReportErrors();
    return;
  }
  text += QStringLiteral("\n\n") +
          tr("Recover opens them as runs of this session, Discard puts them aside, Later keeps "
             "them for the next start.");
  switch (MessageBoxes().Show(MessageCaption(), Utf8(text), TMsgDlgType::mtWarning,
                              mbRecover | mbDiscard | mbLater)) {
  case mbRecover: {
    // Shown when the window shows nothing of the user's yet (the box may come after a run
    // or an open).
    bShowRecovered = History.Runs().empty() && !W.IsRunning() && W.CurrentFile().isEmpty();
    nLastRecovered = 0;
    bRecovering = true;
    const int32_t nFirst = History.TakeNumber();
    for (size_t k = 1; k < found.Copies.size(); ++k)
      History.TakeNumber();
    // Read and moved off the window's thread: the runs join the menu as they come.
    const int nTotal = int(found.Copies.size());
    Store->RecoverInBackground(std::move(found), nFirst, [this] {
      QMetaObject::invokeMethod(
          this, [this] { RunCommand(&W, [this] { RecoveryProgress(); }); },
          Qt::QueuedConnection);
    });
    FRecovery = new QProgressDialog(tr("Recovering the runs not saved…"), tr("Stop"), 0, nTotal,
                                    &W);
    FRecovery->setObjectName(QStringLiteral("RecoveryProgress"));
    FRecovery->setWindowTitle(QString::fromStdString(MessageCaption()));
    FRecovery->setWindowModality(Qt::NonModal);
    FRecovery->setAutoClose(false);
    FRecovery->setAutoReset(false);
    // Only a recovery that takes a while shows it.
    FRecovery->setMinimumDuration(500);
    FRecovery->setValue(0);
    // Stopped after the copy in hand: the others are offered at the next start.
    connect(FRecovery, &QProgressDialog::canceled, this, [this] { Store->CancelRecovery(); });
    break;
  }
  case mbDiscard:
    Store->DiscardLeftovers(found);
    break;
  default:
    Store->Later(found);
    break;
  }
  ReportErrors();
}

void TRunsMenu::RecoveryProgress() {
  // A window that closed meanwhile leaves them in this session's folder, offered at the next
  // start.
  if (!W.isVisible()) return;
  TRecoveryStore::TRecoveryProgress progress = Store->TakeRecovered();
  for (TRecoveryCopy& c : progress.Runs) {
    TKeptRun run;
    run.nNumber = c.nRun;
    run.tStart = c.tStart;
    run.Record = std::move(c.Record);
    run.bRecovered = true;
    run.aParameters = std::move(c.aParameters);
    nLastRecovered = run.nNumber;
    History.Add(std::move(run));
  }
  if (!progress.Runs.empty()) {
    Rebuild();
    Trim();
  }
  if (FRecovery && !progress.bFinished) {
    FRecovery->setValue(int(progress.nDone));
    if (!FRecovery->wasCanceled())
      FRecovery->setLabelText(
          tr("Recovering the runs not saved: %1 of %2…").arg(progress.nDone).arg(progress.nTotal));
  }
  if (!progress.bFinished) return;
  bRecovering = false;
  if (FRecovery) FRecovery->deleteLater();
  if (bShowRecovered && nLastRecovered && nShown == 0 && !W.IsRunning() &&
      W.CurrentFile().isEmpty() && !QApplication::activeModalWidget())
    ShowKeptRun(nLastRecovered);
  bShowRecovered = false;
  // Over a run that records they wait for its end.
  if (!W.IsRunning()) ReportErrors();
}

// ---------------------------------------------------------------------------------------------
// Showing and comparing

void TRunsMenu::ShowKeptRun(int32_t nRun) {
  if (W.IsRunning()) return;
  const TKeptRun* run = History.Find(nRun);
  if (!run) return;
  const std::shared_ptr<const TRunRecord> record = RecordOf(nRun);
  run = History.Find(nRun);
  ShowRun(
      *record, *W.MainGraph, [this] { W.ChangeXValuesExecute(); },
      [this] { W.DisplayMainConfigExecute(); });
  nShown = nRun;
  bFileShown = false;
  W.ShowsRun(run->szSavedAs, !run->Saved());
  Rebuild();
}

void TRunsMenu::CompareWith(int32_t nRun) {
  const TKeptRun* run = nRun ? History.Find(nRun) : nullptr;
  std::vector<TChart2D::TBackgroundCurve> curves;
  if (run) {
    const std::shared_ptr<const TRunRecord> record = RecordOf(nRun);
    const TRunRecord& r = *record;
    // Its samples: every point but the trailing one.
    const size_t n = r.aAngle1.empty() ? 0 : r.aAngle1.size() - 1;
    std::vector<double> x(n);
    for (size_t i = 0; i < x.size(); ++i)
      x[i] = double(i) * r.dTimeStep;
    auto samples = [n](const TDataArray& a) {
      return std::vector<double>(a.begin(), a.begin() + std::ptrdiff_t(std::min(n, a.size())));
    };
    // Named as the legend names the current curves, the same in every language.
    const std::string name = "Run " + std::to_string(nRun) + ", angle ";
    curves.push_back({x, samples(r.aAngle1), kComparedColors[0], false, name + "1"});
    curves.push_back({std::move(x), samples(r.aAngle2), kComparedColors[1], true, name + "2"});
  }
  nCompared = run ? nRun : 0;
  W.MainGraph->SetBackgroundCurves(std::move(curves));
  W.MainGraph->Paint2D();
  Rebuild();
}

// ---------------------------------------------------------------------------------------------

const TRunParameters* TRunsMenu::ParametersOf(int32_t nRun) const {
  const TKeptRun* run = History.Find(nRun);
  return run ? &run->aParameters : nullptr;
}

void TRunsMenu::SetParameters(int32_t nRun, TRunParameters Parameters) {
  const TKeptRun* run = History.Find(nRun);
  if (!run) return;
  // A saved run has no copy: its values stay in memory, and in a series file.
  if (!run->Saved()) Store->WriteParameters(nRun, Parameters);
  History.SetParameters(nRun, std::move(Parameters));
  Rebuild();
  ReportErrors();
}

void TRunsMenu::SetParameter(int32_t nRun, const TRunParameter& Parameter) {
  const TRunParameters* now = ParametersOf(nRun);
  if (!now) return;
  TRunParameters values = *now;
  if (std::isfinite(Parameter.dValue))
    ::SetParameter(values, Parameter);
  else
    std::erase_if(values, [&](const TRunParameter& p) { return p.szName == Parameter.szName; });
  SetParameters(nRun, std::move(values));
}

void TRunsMenu::EditParametersExecute() {
  if (bRunOn) return;
  const TRunParameters suggested = SuggestedParameters ? SuggestedParameters() : TRunParameters();
  if (FileShown()) {
    TRunParametersDialog dialog(
        tr("Parameters of %1").arg(QFileInfo(W.CurrentFile()).fileName()), FileParameters(),
        suggested, &W,
        tr("The values are the file's row in the Series dock, which takes the file in when it "
           "is not there yet, and go into the series file when it is saved. A row without a "
           "value is left out."));
    if (dialog.exec() != QDialog::Accepted) return;
    FileParametersEdited(dialog.Typed());
    return;
  }
  const int32_t n = nShown;
  const TRunParameters* now = ParametersOf(n);
  if (!now) return;
  TRunParametersDialog dialog(tr("Parameters of run %1").arg(n), *now, suggested, &W);
  if (dialog.exec() != QDialog::Accepted) return;
  SetParameters(n, dialog.Typed());
  if (ParametersEdited) ParametersEdited(n);
}

std::shared_ptr<const TRunRecord> TRunsMenu::RecordOf(int32_t nRun) {
  const TKeptRun* run = History.Find(nRun);
  if (!run) return nullptr;
  if (run->Record) return run->Record;
  // Kept on disk only: read back from its copy, as an open checks it.
  const std::string szPath = Store->PathOf(nRun);
  auto record = std::make_shared<const TRunRecord>(
      RunRecordFromBytes(ReadWholeFile(szPath), szPath));
  History.Load(nRun, record);
  return record;
}

void TRunsMenu::Trim() {
  // Only saved runs leave the list; the others leave memory once on disk.
  const size_t nBefore = History.InMemory();
  const std::vector<int32_t> dropped =
      History.Trim([this](int32_t n) { return Store->OnDisk(n); },
                   [this](int32_t n) { return n == nShown || n == nCompared; });
  if (!dropped.empty() || History.InMemory() != nBefore) Rebuild();
  if (!W.IsRunning()) ReportErrors();
}

void TRunsMenu::ReportErrors() {
  const std::vector<std::string> errors = Store->TakeErrors();
  const bool bAgain = Store->TakeWorkingAgain();
  if (bAgain && errors.empty()) {
    MessageBoxes().Show(MessageCaption(),
                        Utf8(tr("Recovery copies are written again: the runs not saved are "
                                "safe on disk.")),
                        TMsgDlgType::mtInformation, mbOK);
    return;
  }
  if (errors.empty()) return;
  std::string text;
  for (const std::string& e : errors)
    text += e + "\n";
  text += Utf8(tr("Runs not saved are kept in memory until they are saved."));
  MessageBoxes().Show(MessageCaption(), text, TMsgDlgType::mtWarning, mbOK);
}

QString TRunsMenu::Label(const TKeptRun& Run) const {
  QString label = tr("Run %1   %2   %3 s")
                      .arg(Run.nNumber)
                      .arg(Run.tStart.toString(QStringLiteral("HH:mm:ss")))
                      .arg(Seconds(Run.Length()));
  if (Run.Saved())
    label += QStringLiteral("   ") +
             tr("saved as %1").arg(QFileInfo(QString::fromStdString(Run.szSavedAs)).fileName());
  else if (Run.bRecovered)
    label += QStringLiteral("   ") + tr("recovered");
  if (!Run.aParameters.empty()) label += QStringLiteral("   ") + ParametersText(Run.aParameters);
  return label;
}

void TRunsMenu::Rebuild() {
  Menu->clear();
  CompareMenu->clear();
  const bool bRunning = bRunOn;
  const std::vector<TKeptRun>& runs = History.Runs();
  // The latest runs in the menu itself, the older ones (kept on disk) below it.
  const size_t nOlder = runs.size() > TRunHistory::MAX_RUNS ? runs.size() - TRunHistory::MAX_RUNS : 0;
  // The last build's submenus go once their item is done with (one may be in use now).
  for (QMenu* m : {FOlder.data(), FOlderCompare.data()})
    if (m) {
      m->setObjectName(QString());
      m->deleteLater();
    }
  QMenu* older = nullptr;
  QMenu* olderCompare = nullptr;
  if (nOlder > 0) {
    older = new QMenu(tr("&Older runs (%n)", nullptr, int(nOlder)), Menu);
    older->setObjectName(QStringLiteral("OlderRuns"));
    olderCompare = new QMenu(tr("&Older runs (%n)", nullptr, int(nOlder)), CompareMenu);
    olderCompare->setObjectName(QStringLiteral("OlderCompare"));
  }
  for (size_t k = 0; k < runs.size(); ++k) {
    const TKeptRun& run = runs[k];
    QAction* show = (k < nOlder ? older : Menu)->addAction(Label(run));
    show->setObjectName(QStringLiteral("Run%1").arg(run.nNumber));
    show->setCheckable(true);
    show->setChecked(run.nNumber == nShown);
    // Showing another run would take the series from under the run that records.
    show->setEnabled(!bRunning);
    const int32_t n = run.nNumber;
    connect(show, &QAction::triggered, this,
            [this, n] { RunCommand(&W, [this, n] { ShowKeptRun(n); }); });
  }
  if (runs.empty()) Menu->addAction(tr("No run recorded yet"))->setEnabled(false);
  if (older) {
    Menu->addSeparator();
    Menu->addMenu(older);
  }
  Menu->addSeparator();
  Menu->addMenu(CompareMenu);
  RunParameters1 = Menu->addAction(tr("&Parameters of the run shown ..."));
  RunParameters1->setObjectName(QStringLiteral("RunParameters1"));
  RunParameters1->setEnabled(!bRunning && (History.Find(nShown) || FileShown()));
  connect(RunParameters1, &QAction::triggered, this,
          [this] { RunCommand(&W, [this] { EditParametersExecute(); }); });

  auto* group = new QActionGroup(CompareMenu);
  auto addCompare = [&](QMenu* menu, const QString& text, int32_t n) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QStringLiteral("Compare%1").arg(n));
    a->setCheckable(true);
    a->setChecked(n == nCompared);
    group->addAction(a);
    connect(a, &QAction::triggered, this,
            [this, n] { RunCommand(&W, [this, n] { CompareWith(n); }); });
  };
  addCompare(CompareMenu, tr("None"), 0);
  for (size_t k = 0; k < runs.size(); ++k)
    addCompare(k < nOlder ? olderCompare : CompareMenu, tr("Run %1").arg(runs[k].nNumber),
               runs[k].nNumber);
  if (olderCompare) CompareMenu->addMenu(olderCompare);
  FOlder = older;
  FOlderCompare = olderCompare;
}
