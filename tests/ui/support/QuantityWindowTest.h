#pragma once
// The window tests that type calculated quantities: View > Calculated quantities opened and
// worked on while it is shown, its cells typed, its OK pressed.
#include "WindowFilesTest.h"

#include "ui/QuantityDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

class QuantityWindowTest : public WindowFilesTest {
protected:
  // Opens View > Calculated quantities and lets Fill work on the dialog while it is shown.
  void WithQuantityDialog(const std::function<void(TQuantityDialog&)>& Fill) {
    bool bSeen = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TQuantityDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      bSeen = true;
      Fill(*d);
    });
    Item("Quantities1")->trigger();
    ASSERT_TRUE(bSeen);
  }
  // Types the quantities (name, unit, formula) in the dialog and presses OK.
  void DefineQuantities(const std::vector<std::array<QString, 3>>& rows) {
    WithQuantityDialog([&](TQuantityDialog& d) {
      for (std::size_t r = 0; r < rows.size(); ++r) {
        QTest::mouseClick(d.btnAddQuantity, Qt::LeftButton);
        for (int c = 0; c < 3; ++c)
          Type(d.tblQuantities, int(r), c, rows[r][std::size_t(c)]);
      }
      PressOk(d);
    });
  }
  static void Type(QTableWidget* t, int row, int col, const QString& text) {
    t->item(row, col)->setText(text);
  }
  static void PressOk(TQuantityDialog& d) {
    QTest::mouseClick(d.findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
  }
};
