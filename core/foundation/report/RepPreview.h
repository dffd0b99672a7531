#pragma once
// The modal preview of a prepared report: page navigation, zoom, find,
// printing through QPrinter with page setup, and the export menu (with a
// question before a file is overwritten). Only the page on screen is
// painted, when it is shown. A click on an object is handed to the
// report's OnClickObject.
#include <QDialog>
#include <QPrinter>
#include <memory>

class TfrxReport;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class TRepPageView;
struct TRepPreparedObj;

class TRepPreview : public QDialog {
public:
  enum TExportKind { ekPdf, ekXlsx, ekPng, ekJpeg, ekOdt };

  explicit TRepPreview(TfrxReport& report, QWidget* parent = nullptr);
  ~TRepPreview() override;

  int PageCount() const;
  int CurrentPage() const { return FPage; }   // 0-based
  void SetPage(int page);
  double Zoom() const { return FZoom; }
  void SetZoom(double zoom);
  // Finds the next object holding the text, from the current one on;
  // false (and a message) when there is none.
  bool Find(const QString& text);
  // Exports to a file, asking before an existing file is replaced;
  // false when the user declined or the export failed (the error is shown).
  bool ExportTo(TExportKind kind, const QString& fileName);
  void Print(QPrinter& printer);
  // How many pages have been painted so far (pages are painted lazily).
  int PaintedPages() const;
  // A click at a point of the current page, in millimetres.
  void ClickAt(const QPointF& mm);
  QPrinter& Printer() { return FPrinter; }
  // The report shown, for a caller reading its prepared pages.
  const TfrxReport& Report() const { return FReport; }

private:
  TfrxReport& FReport;
  TRepPageView* FView = nullptr;
  QScrollArea* FScroll = nullptr;
  QSpinBox* FPageEdit = nullptr;
  QLabel* FPageCount = nullptr;
  QComboBox* FZoomBox = nullptr;
  QLineEdit* FFindEdit = nullptr;
  QPrinter FPrinter;
  int FPage = 0;
  double FZoom = 1.0;
  int FFoundObj = -1;

  void BuildToolBar();
  void UpdatePage();
  void ExportDialog(TExportKind kind);
  void PrintDialog();
  void PageSetupDialog();
};
