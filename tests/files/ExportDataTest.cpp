// The exports: dialog settings, extension check and the bytes of each format.

#include "files/OpenSaveExport.h"

#include "../fakes/ScriptedDialogs.h"
#include "ChartFixture.h"
#include "TestFiles.h"
#include "chart/Cursor.h"
#include "files/ExcelServer.h"
#include "files/UOleExcel.h"

#include <QImage>

namespace {

// Fixture that gives each test a scratch folder and helpers to run an export with a typed name,
// split a written file into its CR LF lines and count what landed in the folder.
class ExportTest : public ChartTest {
protected:
  void TearDown() override {
    // The workbook server factory is registered again because
    // ExcelWithoutServerShowsTheMessageAndWritesNothing unregisters it, and later tests in the
    // same process would otherwise find no server.
    RegisterOleServer("Excel.Application", NewExcelApplication);
    ChartTest::TearDown();
  }
  // Runs the export of a kind with the user typing a name.
  TScriptedFileDialog Export(int32_t kind, const std::string& szTyped) {
    TScriptedFileDialog dialog;
    dialog.Type(szTyped);
    // The dialog is returned after ExportData so a caller can inspect what was shown; any file is
    // already written when this returns.
    ExportData(dialog, kind, *chart);
    return dialog;
  }
  // Splits on CR LF only, dropping the terminators, so a bare LF stays inside a line; "a\r\nb\r\n"
  // gives {"a", "b"}, and an empty string gives no lines and no failure because start and size are
  // both 0.
  std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0, at;
    while ((at = bytes.find("\r\n", start)) != std::string::npos) {
      lines.push_back(bytes.substr(start, at - start));
      // Skips both bytes of the terminator so the next search starts on the following line.
      start = at + 2;
    }
    // Bytes after the last CR LF are dropped from the result and reported as a failure; "a\r\nb"
    // gives {"a"} plus a failed expectation.
    EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF too";
    return lines;
  }
  // Counts only the entries directly in the scratch root, without recursing, so a subfolder counts
  // as one entry.
  size_t FilesIn() const {
    return size_t(std::distance(std::filesystem::directory_iterator(dir.Root()), {}));
  }
  TScratchDir dir;
};

} // namespace

// Every export kind opens its dialog once and is cancelled, so only the dialog settings are
// checked: default extension, filter, "*.ext" file name, first filter and the option flags.
TEST_F(ExportTest, DialogSettingsOfEachKind) {
  struct {
    int32_t kind;
    const char *ext, *filter, *name;
  } cases[] = {
      {EXPORT_TEXT, "txt", "Text (*.txt)|*.txt", "*.txt"},
      {EXPORT_BITMAP, "bmp", "Bitmap (*.bmp)|*.bmp", "*.bmp"},
      {EXPORT_REGRESSI, "rw3", "Regressi (*.rw3)|*.rw3", "*.rw3"},
      {EXPORT_SYNCHRONIE, "txt", "Synchronie (*.txt)|*.txt", "*.txt"},
      {EXPORT_EXCEL, "xls", "Excel (*.xls)|*.xls", "*.xls"},
  };
  for (const auto& c : cases) {
    TScriptedFileDialog dialog;
    // The stale file name and filter index prove that ExportData overwrites them instead of
    // keeping what the dialog held.
    dialog.FileName = "left over";
    dialog.FilterIndex = 3;
    // Cancelling makes the dialog return without a file, so no case writes anything.
    dialog.Cancel();
    ExportData(dialog, c.kind, *chart);
    ASSERT_EQ(dialog.Shown.size(), 1u);
    EXPECT_EQ(dialog.Shown[0].DefaultExt, c.ext);
    EXPECT_EQ(dialog.Shown[0].Filter, c.filter);
    EXPECT_EQ(dialog.Shown[0].FileName, c.name);
    EXPECT_EQ(dialog.Shown[0].FilterIndex, 1);
    // The option flags are compared as one integer, the same value the acquisition save dialog is
    // expected to carry.
    EXPECT_EQ(dialog.Shown[0].Options, 1030u);
  }
  TScriptedFileDialog dialog;
  dialog.Filter = "kept";
  // Kind 5 is not in the table above; for it SetExportDialog leaves the filter untouched.
  SetExportDialog(dialog, 5);
  EXPECT_EQ(dialog.Filter, "kept");
  EXPECT_EQ(FilesIn(), 0u);
}

// 20 points at a 0.01 s step give rows "index;time;angle 1;angle 2;" with two decimals and a
// decimal comma; row 12 holds the special values 2.5 and -0.18.
TEST_F(ExportTest, TextExportLinesWithDecimalComma) {
  SetCurves(
      20, 0.01, [](int i) { return i == 12 ? 2.5 : -0.25 * i; },
      [](int i) { return i == 12 ? -0.18 : 0.004 * i; });
  // The dialog's default extension turns the typed "data" into data.txt.
  Export(EXPORT_TEXT, dir.Path("data")); // typed without extension
  std::vector<std::string> lines = Lines(FileBytes(dir.Path("data.txt")));
  // The last point is not written, so 20 points give 19 rows.
  ASSERT_EQ(lines.size(), 19u) << "NbPts - 1 rows";
  EXPECT_EQ(lines[0], "0;0,00;0,00;0,00;");
  EXPECT_EQ(lines[12], "12;0,12;2,50;-0,18;");
  // Angle 2 at point 1 is 0.004, which rounds to "0,00" at two decimals.
  EXPECT_EQ(lines[1], "1;0,01;-0,25;0,00;");
  // Point 18: -0.25 × 18 = -4.5 and 0.004 × 18 = 0.072, written "-4,50" and "0,07".
  EXPECT_EQ(lines[18], "18;0,18;-4,50;0,07;");
  EXPECT_EQ(GetFormatSettings().DecimalSeparator, ",") << "the window's separator is put back";
  // With the window's separator set to ".", the next export must still use a comma and then leave
  // "." in place.
  SetDecimalSeparator(".");
  Export(EXPORT_TEXT, dir.Path("again.txt"));
  EXPECT_EQ(Lines(FileBytes(dir.Path("again.txt")))[12], "12;0,12;2,50;-0,18;");
  EXPECT_EQ(GetFormatSettings().DecimalSeparator, ".");
}

// With one point the text export has no row to write, and the other formats write only their
// headers.
TEST_F(ExportTest, OnePointChart) {
  chart->Signal()->SetNbPts(1);
  Export(EXPORT_TEXT, dir.Path("one.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path("one.txt")));
  EXPECT_EQ(FileBytes(dir.Path("one.txt")), "");
  EXPECT_EQ(GetFormatSettings().DecimalSeparator, ",") << "no line, separator left alone";

  Export(EXPORT_SYNCHRONIE, dir.Path("sync.txt"));
  // A title line, a names line and a units line, with no data row after them.
  EXPECT_EQ(FileBytes(dir.Path("sync.txt")), "Donn\xE9"
                                             "es KORVANDEL\r\nX;deg\r\ns;deg\r\n");

  Export(EXPORT_REGRESSI, dir.Path("one.rw3"));
  // Each section line carries a count; the value section's count is the number of rows written, 0
  // here.
  EXPECT_EQ(FileBytes(dir.Path("one.rw3")), "EVARISTE REGRESSI WINDOWS 1.0\r\n"
                                            "\xA3"
                                            "2 NOM VAR\r\nX\r\ndeg\r\n"
                                            "\xA3"
                                            "2 UNITE VAR\r\ns\r\ndeg\r\n"
                                            "\xA3"
                                            "0 GRAPHE VAR\r\n&1 X\r\nX\r\n&1 Y\r\ndeg\r\n"
                                            "\xA3"
                                            "1 PAGE COMMENT\r\n"
                                            "Donn\xE9"
                                            "es KORVANDEL\r\n&0 VALEUR VAR\r\n");
}

// 2048 points chosen to test rounding at one decimal: point 1 is -0.02, point 2 is -0.25 and the
// others are i × 0.17578125.
TEST_F(ExportTest, RegressiAndSynchronieRows) {
  SetCurves(
      2048, 0.01, [](int i) { return i == 1   ? -0.02
                                     : i == 2 ? -0.25
                                              : i * 0.17578125; },
      [](int) { return 99.0; });
  // The time with two decimals at a 0.01 s step, so every row has its own; "." in the file,
  // and the window's "," put back afterwards.
  SetDecimalSeparator(",");
  Export(EXPORT_REGRESSI, dir.Path("run.rw3"));
  EXPECT_EQ(GetFormatSettings().DecimalSeparator, ",");
  std::vector<std::string> lines = Lines(FileBytes(dir.Path("run.rw3")));
  // Fifteen header lines plus one row for each of the first 2047 points.
  ASSERT_EQ(lines.size(), 15u + 2047);
  EXPECT_EQ(lines[14], "&2047 VALEUR VAR");
  EXPECT_EQ(lines[15], "0.00 0.0");
  EXPECT_EQ(lines[16], "0.01 0.0") << "-0.02 rounds to a zero without sign";
  // -0.25 rounds half away from zero to "-0.3".
  EXPECT_EQ(lines[17], "0.02 -0.3");
  // 4 × 0.17578125 = 0.703125, written with one decimal.
  EXPECT_EQ(lines[19], "0.04 0.7"); // 4 counts
  // 5 × 0.17578125 = 0.87890625, which rounds up.
  EXPECT_EQ(lines[20], "0.05 0.9");
  // The last row is point 2046: 2046 × 0.01 = 20.46 s and 2046 × 0.17578125 = 359.6484375; point
  // 2047 is not written.
  EXPECT_EQ(lines.back(), "20.46 359.6");

  Export(EXPORT_SYNCHRONIE, dir.Path("run.txt"));
  EXPECT_EQ(GetFormatSettings().DecimalSeparator, ",");
  lines = Lines(FileBytes(dir.Path("run.txt")));
  // Three header lines, then the same 2047 rows with a semicolon in place of the space.
  ASSERT_EQ(lines.size(), 3u + 2047);
  EXPECT_EQ(lines[3], "0.00;0.0");
  EXPECT_EQ(lines[4], "0.01;0.0");
  EXPECT_EQ(lines[5], "0.02;-0.3");
  EXPECT_EQ(lines.back(), "20.46;359.6");
}

// For each step the time column gets enough decimals to keep rows distinct: 0.005 s needs three,
// 0.1 s and 0.5 s one.
TEST_F(ExportTest, RegressiAndSynchronieTimesTellTheRowsApart) {
  const struct {
    double dStep;
    const char *szRow1, *szRow3;
  } cases[] = {{0.01, "0.01", "0.03"},
               {0.02, "0.02", "0.06"},
               {0.005, "0.005", "0.015"},
               {0.1, "0.1", "0.3"},
               {0.5, "0.5", "1.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dStep);
    // Five points give four rows; a constant angle 1.0 shows that the angle keeps its single
    // decimal.
    SetCurves(
        5, c.dStep, [](int) { return 1.0; }, [](int) { return 2.0; });
    Export(EXPORT_REGRESSI, dir.Path("t.rw3"));
    Export(EXPORT_SYNCHRONIE, dir.Path("t.txt"));
    const std::vector<std::string> rw3 = Lines(FileBytes(dir.Path("t.rw3")));
    const std::vector<std::string> sync = Lines(FileBytes(dir.Path("t.txt")));
    ASSERT_EQ(rw3.size(), 15u + 4);
    ASSERT_EQ(sync.size(), 3u + 4);
    EXPECT_EQ(rw3[16], std::string(c.szRow1) + " 1.0");
    EXPECT_EQ(rw3[18], std::string(c.szRow3) + " 1.0");
    EXPECT_EQ(sync[4], std::string(c.szRow1) + ";1.0");
    EXPECT_EQ(sync[6], std::string(c.szRow3) + ";1.0");
  }
}

// The extension check is exact: letter case, the wrong format's extension or an extra suffix each
// make the export write nothing.
TEST_F(ExportTest, WrongExtensionOrCancelWritesNothing) {
  const std::pair<int32_t, const char*> cases[] = {
      {EXPORT_TEXT, "DATA.TXT"},    {EXPORT_REGRESSI, "data.txt"}, {EXPORT_SYNCHRONIE, "d.rw3"},
      {EXPORT_BITMAP, "image.BMP"}, {EXPORT_EXCEL, "book.xlsx"},   {EXPORT_TEXT, "data.txt.bak"},
  };
  SetDecimalSeparator(",");
  // Each export is refused by name, and no cancel is involved.
  for (auto [kind, name] : cases)
    Export(kind, dir.Path(name));
  TScriptedFileDialog dialog;
  dialog.Cancel();
  ExportData(dialog, EXPORT_TEXT, *chart);
  EXPECT_EQ(FilesIn(), 0u);
  // A refused export leaves the window's separator as it was.
  EXPECT_EQ(GetFormatSettings().DecimalSeparator, ",");
}

// A read-only folder makes the write fail; the export throws EInOutError and the existing file
// keeps its old bytes.
TEST_F(ExportTest, FailedExportKeepsTheOldFile) {
  std::filesystem::create_directory(dir.Path("locked"));
  std::string path = dir.Path("locked/data.txt");
  WriteBytes(path, "old");
  TLockedDir lock(dir.Path("locked"));
  // Skipped where the folder cannot be made read-only, since the failure could not happen.
  if (!lock.Ok()) GTEST_SKIP() << "cannot make a folder read-only here";
  EXPECT_THROW(Export(EXPORT_TEXT, path), EInOutError);
  EXPECT_EQ(FileBytes(path), "old");
}

// Four points at 0.25 s; the workbook is written as .xlsx beside the typed .xls name, and the old
// file at the typed name is gone afterwards.
TEST_F(ExportTest, ExcelWorkbookOfTheFirstAngle) {
  SetCurves(
      4, 0.25, [](int i) { return -i * 0.17578125; }, [](int) { return 5.0; });
  WriteBytes(dir.Path("data.xls"), "old workbook");
  Export(EXPORT_EXCEL, dir.Path("data.xls"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("data.xls")));
  std::string xlsx = dir.Path("data.xlsx");
  std::string sheet = ZipMember(xlsx, "xl/worksheets/sheet1.xml");
  // The sheet carries the chart title as its name, matched here in the source's own text encoding
  // rather than the single-byte form of the text exports.
  EXPECT_NE(ZipMember(xlsx, "xl/workbook.xml").find("name=\"Données KORVANDEL\""),
            std::string::npos);
  // Row 1 holds the titles, so A4 is point 2: time 2 × 0.25 = 0.5 and angle -2 × 0.17578125
  // written in full without rounding.
  EXPECT_NE(sheet.find(R"re(<c r="A4"><v>0.5</v></c><c r="B4"><v>-0.3515625</v></c>)re"),
            std::string::npos)
      << sheet;
  EXPECT_EQ(sheet.find("r=\"A5\""), std::string::npos) << "the last point is not exported";
  EXPECT_EQ(sheet.find("r=\"C"), std::string::npos) << "the second angle is not exported";
  // The server handle is released once the workbook is written.
  EXPECT_TRUE(vExcel.IsEmpty());
}

// With one point no data row is written, so only the title cells A1 and B1 exist.
TEST_F(ExportTest, ExcelOnePointGivesOnlyTheTitles) {
  chart->Signal()->SetNbPts(1);
  Export(EXPORT_EXCEL, dir.Path("one.xls"));
  std::string sheet = ZipMember(dir.Path("one.xlsx"), "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("r=\"A1\""), std::string::npos);
  EXPECT_NE(sheet.find("r=\"B1\""), std::string::npos);
  EXPECT_EQ(sheet.find("r=\"A2\""), std::string::npos);
}

// With no server registered, one message is shown and no file is written.
TEST_F(ExportTest, ExcelWithoutServerShowsTheMessageAndWritesNothing) {
  UnregisterOleServer("Excel.Application");
  TScriptedMessageBox box;
  Export(EXPORT_EXCEL, dir.Path("data.xls"));
  ASSERT_EQ(box.Shown.size(), 1u);
  // Only the first 18 characters of the message are compared.
  EXPECT_EQ(box.Shown[0].Text.substr(0, 18), "L'exportation vers");
  EXPECT_EQ(FilesIn(), 0u);
}

// The bitmap export saves the composed screen image, cursor included, as a 24-bit BMP the size of
// the chart.
TEST_F(ExportTest, BitmapIsTheComposedScreenImage) {
  chart->show();
  chart->Paint2D();
  // Captured after Paint2D and before any cursor exists, to show later that the exported image
  // contains the cursor.
  const QImage noCursor = chart->MyAuxBitmap.convertToFormat(QImage::Format_RGB32);
  chart->SetCursorNumber(1);
  chart->aCursor[0]->SetColor(clRed);
  chart->aCursor[0]->SetActive(true);
  chart->aCursor[0]->SetPosition(200);
  // Paint draws the active cursor onto MyAuxBitmap, the image that is exported.
  chart->Paint();
  ASSERT_FALSE(chart->MyAuxBitmap.isNull());
  Export(EXPORT_BITMAP, dir.Path("chart.bmp"));
  std::string bytes = FileBytes(dir.Path("chart.bmp"));
  // A BMP has a 14-byte file header and a 40-byte info header before the pixels.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  uint16_t bits;
  // Bits per pixel sit at offset 28: after the 14-byte file header and 14 bytes of the info
  // header.
  std::memcpy(&bits, bytes.data() + 28, 2);
  EXPECT_EQ(bits, 24);
  QImage image(QString::fromStdString(dir.Path("chart.bmp")));
  ASSERT_EQ(image.size(), chart->size());
  QImage screen = chart->MyAuxBitmap.convertToFormat(QImage::Format_RGB32);
  // Both images are converted to RGB32 so that only pixel values are compared, not storage
  // formats.
  EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), screen);
  EXPECT_NE(screen, noCursor) << "the cursor is in the image";
}

// A name ending in lowercase ".png" makes the bitmap export write PNG data, the same pixels as the
// screen image.
TEST_F(ExportTest, BitmapExportWritesPngForAPngName) {
  chart->show();
  chart->SetCursorNumber(1);
  chart->aCursor[0]->SetColor(clRed);
  chart->aCursor[0]->SetActive(true);
  chart->aCursor[0]->SetPosition(150);
  chart->Paint2D();
  chart->Paint();
  ASSERT_FALSE(chart->MyAuxBitmap.isNull());
  Export(EXPORT_BITMAP, dir.Path("chart.png"));
  const std::string bytes = FileBytes(dir.Path("chart.png"));
  ASSERT_GT(bytes.size(), 8u);
  // The fixed 8-byte signature every PNG file starts with.
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  QImage image;
  ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                 static_cast<int>(bytes.size()), "PNG"));
  EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
            chart->MyAuxBitmap.convertToFormat(QImage::Format_RGB32));

  // The same letter-case rule as for ".bmp"; and a BMP name still gets a BMP file.
  Export(EXPORT_BITMAP, dir.Path("chart2.PNG"));
  // An uppercase ".PNG" name is refused, as ".BMP" is.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("chart2.PNG")));
  Export(EXPORT_BITMAP, dir.Path("chart.bmp"));
  EXPECT_EQ(FileBytes(dir.Path("chart.bmp")).substr(0, 2), "BM");
  // Only the bitmap export takes the PNG name.
  Export(EXPORT_TEXT, dir.Path("data.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("data.png")));
}
