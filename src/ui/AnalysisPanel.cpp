#include "ui/AnalysisPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool SameRange(const TAnalysisRange& a, const TAnalysisRange& b) {
  return a.bWhole == b.bWhole && (a.bWhole || (a.dFrom == b.dFrom && a.dTo == b.dTo));
}

} // namespace

TAnalysisPanel::TAnalysisPanel(QWidget* parent) : QDockWidget(tr("Analysis"), parent) {
  setObjectName(QStringLiteral("AnalysisPanel"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  lblLive = new QLabel(body);
  lblLive->setObjectName(QStringLiteral("lblLive"));
  lblLive->setVisible(false);
  txtResults = new QPlainTextEdit(body);
  txtResults->setObjectName(QStringLiteral("txtResults"));
  txtResults->setReadOnly(true);
  txtResults->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  btnCopyResults = new QPushButton(tr("Copy results"), body);
  btnCopyResults->setObjectName(QStringLiteral("btnCopyResults"));
  layout->addWidget(lblLive);
  layout->addWidget(txtResults, 1);
  layout->addWidget(btnCopyResults);
  setWidget(body);
  SetTextScale(1);
  connect(btnCopyResults, &QPushButton::clicked, this, [this] { CopyResults(); });
}

void TAnalysisPanel::SetTextScale(double dScale) {
  dTextScale = dScale;
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPixelSize(static_cast<int>(12 * dScale));
  txtResults->setFont(mono);
  QFont live = font();
  live.setPixelSize(static_cast<int>(28 * dScale));
  live.setBold(true);
  lblLive->setFont(live);
  setMinimumWidth(static_cast<int>(380 * dScale));
}

void TAnalysisPanel::Update(std::span<const double> aAngle1, std::span<const double> aAngle2,
                            double dTimeStep, const TAnalysisRange& Range,
                            std::uint64_t nDataVersion) {
  if (bHaveReport && nDataVersion == nLastVersion && aAngle1.size() == nLastSize &&
      SameRange(Range, FLastRange))
    return;
  const QString point = QLocale::system().decimalPoint();
  FReport = AnalyseRange(aAngle1, aAngle2, dTimeStep, 0, Range, point.toStdString());
  bHaveReport = true;
  FLastRange = Range;
  nLastVersion = nDataVersion;
  nLastSize = aAngle1.size();
  txtResults->setPlainText(QString::fromStdString(FReport.szText));
}

void TAnalysisPanel::ShowLive(double dAngle1, double dAngle2, double dOmega1, bool bOmega1) {
  const QLocale locale = QLocale::system();
  QString text = QStringLiteral("\u03B81 %1\u00B0\n\u03B82 %2\u00B0")
                     .arg(locale.toString(dAngle1, 'f', 1), locale.toString(dAngle2, 'f', 1));
  if (bOmega1) text += QStringLiteral("\n\u03C91 %1\u00B0/s").arg(locale.toString(dOmega1, 'f', 0));
  lblLive->setText(text);
  lblLive->setVisible(true);
}

void TAnalysisPanel::EndLive() {
  lblLive->setVisible(false);
}

QString TAnalysisPanel::Text() const {
  return txtResults->toPlainText();
}

void TAnalysisPanel::CopyResults() {
  QApplication::clipboard()->setText(Text());
}
