// Program entry: the application, the main window and the hidden starting-angle window.
#include "ui/EndSignals.h"
#include "ui/ErrorHandler.h"
#include "ui/FMain.h"
#include "ui/FParameters.h"
#include "ui/MessageBox.h"
#include "ui/RegionalSettings.h"
#include "ui/Translation.h"

#include <QScreen>
#include <clocale>
#include <csignal>
#include <string>

int main(int argc, char** argv) {
  // A write beyond the file size limit is an error the writers report, not the end of the program.
  std::signal(SIGXFSZ, SIG_IGN);
  TApplication app(argc, argv);
  // C library number formatting (libxlsxwriter, printf) must not follow the user's locale;
  // the program's own texts follow the regional settings read just below.
  std::setlocale(LC_NUMERIC, "C");
  ApplyRegionalSettings();
  QApplication::setApplicationName(QStringLiteral("VORLINEX"));
  InstallTranslations(QLocale::system());

  TQtMessageBox messageBox;
  SetMessageBoxes(&messageBox);

  TfrmMain frmMain;
  TfrmAngleDisplay angleDisplay;
  frmAngleDisplay = &angleDisplay;
  new TEndSignals(frmMain); // the window's child
  // Maximised also where no window manager takes the request.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    frmMain.setGeometry(screen->availableGeometry());
  // "vorlinex FILE.vlx", as a file manager starts it: opened once start-up is done.
  // The name's bytes as given: Qt's argument list cannot hold every name.
  if (argc > 1) frmMain.OpenAfterStartUp(std::string(argv[1]));
  frmMain.showMaximized();
  int nResult = app.exec();
  frmAngleDisplay = nullptr;
  return nResult;
}
