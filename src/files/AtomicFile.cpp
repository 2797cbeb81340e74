/*
 * Writes a file's new content through QSaveFile, which stages the bytes and replaces the target
 * only when commit succeeds, and reads a whole file back. Every failure raises EInOutError naming
 * the file and carrying Qt's error text.
 */
#include "files/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

void WriteFileAtomic(const std::string& szFileName, std::string_view Bytes) {
  QSaveFile file(QString::fromStdString(szFileName));
  if (!file.open(QIODevice::WriteOnly))
    throw EInOutError("Cannot create the file \"" + szFileName +
                      "\": " + file.errorString().toStdString());
  // A short write counts as a failure. cancelWriting discards the staged bytes, so the existing
  // file keeps its old content.
  if (file.write(Bytes.data(), qint64(Bytes.size())) != qint64(Bytes.size())) {
    std::string szError = file.errorString().toStdString();
    file.cancelWriting();
    throw EInOutError("Cannot write the file \"" + szFileName + "\": " + szError +
                      "; the file was left as it was");
  }
  if (!file.commit())
    throw EInOutError("Cannot write the file \"" + szFileName +
                      "\": " + file.errorString().toStdString() + "; the file was left as it was");
}

std::string ReadWholeFile(const std::string& szFileName) {
  QFile file(QString::fromStdString(szFileName));
  if (!file.open(QIODevice::ReadOnly))
    throw EInOutError("Cannot open the file \"" + szFileName +
                      "\": " + file.errorString().toStdString());
  QByteArray data = file.readAll();
  // A read failure is decided by the device's error state, not by the size of the data, so an
  // empty file reads as an empty string.
  if (file.error() != QFileDevice::NoError)
    throw EInOutError("Cannot read the file \"" + szFileName +
                      "\": " + file.errorString().toStdString());
  return data.toStdString();
}
