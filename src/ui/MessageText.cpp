/*
 * Renders a message with each pattern translated through Qt in the message context, using
 * szDecimal.
 */
#include "ui/MessageText.h"

#include <QCoreApplication>

std::string TranslateMessage(const TMessage& m, const std::string& szDecimal) {
  return m.Text(
      [](const char* szPattern) {
        return QCoreApplication::translate(MESSAGE_CONTEXT, szPattern).toStdString();
      },
      szDecimal);
}
