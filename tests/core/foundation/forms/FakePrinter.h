#pragma once
// Fake printers for the tests: each with its papers and page metrics; a
// print job goes to a PDF file (or, when no file is named, to an image).
#include "PrinterDeterm.h"

#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <memory>

struct TFakePrinter {
  QString Name;
  std::vector<TPaperFormat> Papers;
  TPrinterMetrics Metrics;
  bool Refuses = false;  // BeginDoc fails
};

class TFakePrinterSystem : public TPrinterSystem {
public:
  std::vector<TFakePrinter> Printers;
  int Current = 0;
  int Paper = 9;
  QString PdfFile;            // where a job goes
  std::unique_ptr<QPdfWriter> Pdf;
  int Jobs = 0;

  // A printer of A4 and A5 papers at dpi with margins of m pixels.
  static TFakePrinter Make(const QString& name, int dpi, int m) {
    TFakePrinter p;
    p.Name = name;
    p.Papers = {{"A4", 9, QSize(2100, 2970)}, {"A5", 11, QSize(1480, 2100)}, {"Letter", 1, QSize(2159, 2794)}};
    const QSize phys(int(210 / 25.4 * dpi), int(297 / 25.4 * dpi));
    p.Metrics = {phys, QPoint(m, m), phys - QSize(2 * m, 2 * m), dpi, dpi, false};
    return p;
  }

  QStringList PrinterNames() const override {
    QStringList r;
    for (const auto& p : Printers) r << p.Name;
    return r;
  }
  int CurrentPrinter() const override { return Printers.empty() ? -1 : Current; }
  void SetCurrentPrinter(int index) override {
    if (index >= 0 && index < int(Printers.size())) Current = index;
  }
  std::vector<TPaperFormat> PaperFormats() const override {
    return Printers.empty() ? std::vector<TPaperFormat>{} : Printers[Current].Papers;
  }
  int DevicePaper() const override { return Paper; }
  void SetDevicePaper(int code) override { Paper = code; }
  TPrinterMetrics Metrics() const override {
    return Printers.empty() ? TPrinterMetrics{} : Printers[Current].Metrics;
  }
  QPaintDevice* BeginDoc(const QString& title, QString& error) override {
    if (Printers.empty() || Printers[Current].Refuses) {
      error = "refused";
      return nullptr;
    }
    ++Jobs;
    Pdf = std::make_unique<QPdfWriter>(PdfFile);
    Pdf->setTitle(title);
    Pdf->setResolution(Printers[Current].Metrics.DpiX);
    Pdf->setPageSize(QPageSize(QPageSize::A4));
    Pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    return Pdf.get();
  }
  void EndDoc() override {}
  bool SetupDialog(QWidget*) override { return false; }
};
