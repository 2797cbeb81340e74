// Program entry: the application, the main window and the hidden starting-angle window.
#include "ui/ErrorHandler.h"
#include "ui/FMain.h"
#include "ui/FParameters.h"
#include "ui/MessageBox.h"
#include "ui/RegionalSettings.h"
#include "ui/Translation.h"

#include <QScreen>
#include <clocale>

int main(int argc, char** argv) {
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
  // Maximised also where no window manager takes the request.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    frmMain.setGeometry(screen->availableGeometry());
  // "vorlinex FILE.vlx", as a file manager starts it: opened once start-up is done.
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1) frmMain.OpenAfterStartUp(arguments.at(1));
  frmMain.showMaximized();
  int nResult = app.exec();
  frmAngleDisplay = nullptr;
  return nResult;
}
