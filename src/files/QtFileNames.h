#pragma once
// File names are bytes: a name need not be valid UTF-8 (a USB stick written
// on another system, an old archive). Qt holds names as text and cannot keep
// such bytes, so names that come from Qt (dialogs, drops) are turned back into
// the bytes of the file they name here.

#include <string>

class QString;
class QUrl;

// The bytes of a name Qt gave as text. When the name, encoded, names nothing,
// each folder from the last one up is searched for the one entry that Qt
// shows under that text.
std::string FileNameBytes(const QString& szName);

// The bytes of the path of a local file URL (its percent-encoding keeps every
// byte); empty for a URL that is not a local file.
std::string LocalFileBytes(const QUrl& Url);

// The name with the current folder before it when it is relative.
std::string AbsoluteFileName(const std::string& szName);
