// vlxtool's entry: a widget application (the chart is a widget) that never
// shows a window, drawing on the offscreen platform unless a display is given.

#include "vlxtool/VlxTool.h"

#include <QApplication>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

// Qt's own warnings (run-time directory, fonts) are not the user's business on
// a command line; its critical and fatal messages still go through.
void QuietMessages(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
  if (Type == QtCriticalMsg || Type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Text)));
}

int main(int argc, char* argv[]) {
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  InstallStopHandler();
  // A write beyond the file size limit is an error the writers report, not the end of the program.
  std::signal(SIGXFSZ, SIG_IGN);
  qInstallMessageHandler(QuietMessages);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vlxtool"));
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i)
    args.emplace_back(argv[i]);
  const int nCode = RunVlxTool(args, std::cout, std::cerr);
  std::cout.flush();
  return nCode;
}
