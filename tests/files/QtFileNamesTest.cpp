// Names that are not UTF-8, through the text Qt holds them as.

#include "files/QtFileNames.h"

#include "TestFiles.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <unistd.h>

TEST(FileNames, BytesComeBackFromQtsText) {
  TScratchDir dir;
  std::filesystem::create_directory(dir.Path("d\xe9p\xf4t"));
  const std::string latin1 = dir.Path("d\xe9p\xf4t/r\xe9sum\xe9.vlx"); // not UTF-8
  WriteBytes(latin1, "x");
  const std::string utf8 = dir.Path("r\xc3\xa9sum\xc3\xa9.vlx");
  // What a dialog or a drop gives: the name with replacement characters.
  const QString shown = QFile::decodeName(QByteArray::fromStdString(latin1));
  ASSERT_TRUE(shown.contains(QChar::ReplacementCharacter));
  EXPECT_EQ(FileNameBytes(shown), latin1);
  EXPECT_EQ(FileNameBytes(QString::fromStdString(utf8)), utf8) << "a new valid name as it is";
  // A file URL keeps every byte in its percent-encoding.
  const QUrl url(QStringLiteral("file://") +
                 QString::fromLatin1(QByteArray::fromStdString(latin1).toPercentEncoding("/")));
  EXPECT_EQ(LocalFileBytes(url), latin1);
  EXPECT_EQ(LocalFileBytes(QUrl("https://example.org/x.vlx")), "");
}

TEST(FileNames, AbsoluteFileName) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(AbsoluteFileName("/a/b.vlx"), "/a/b.vlx");
  EXPECT_EQ(AbsoluteFileName("b\xff.vlx"), std::string(cwd) + "/b\xff.vlx");
}
