#pragma once
// The device the chart prints on, as the print command has set it up: the
// printer, or the PDF writer where no printer is installed (tests may use an
// image with a printer's resolution). The chart reads its page size and
// resolution while printing and for CmToPixelsX/Y.

class QPaintDevice;
class QPrinter;

struct TPrintTarget {
  QPaintDevice* pDevice = nullptr;
  bool bLandscape = true;
};

// The current target; its device is null outside a print.
const TPrintTarget& ChartPrintTarget();

// Makes a device the chart's print target for the lifetime of the scope.
class TChartPrinterScope {
public:
  // The printer, in the orientation it has now.
  explicit TChartPrinterScope(QPrinter* pPrinter);
  TChartPrinterScope(QPaintDevice* pDevice, bool bLandscape);
  ~TChartPrinterScope();
  TChartPrinterScope(const TChartPrinterScope&) = delete;
  TChartPrinterScope& operator=(const TChartPrinterScope&) = delete;

private:
  TPrintTarget FPrevious;
};
