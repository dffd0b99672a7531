#pragma once
// TfrmShowFile: an attached file shown in process: a picture scaled to the
// window, a PDF in a passive page view. Nothing is handed to the desktop,
// a browser or a shell. A temporary copy is removed when the window closes.
#include "FormBase.h"

class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QStackedWidget;

class TfrmShowFile : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmShowFile(QWidget* owner = nullptr);
  ~TfrmShowFile() override;

  // Pictures larger than this many megabytes of pixels are refused.
  static constexpr int cMaxImageMB = 256;

  void SetFileName(const QString& value) { FileName = value; }
  // The file is a temporary copy: removed when the window closes.
  void SetTemporary(bool value) { FTemporary = value; }
  // Loads the file; false with a message shown when it cannot be shown.
  bool LoadFile();
  bool IsPdf() const { return FPdf; }
  int PdfPageCount() const;
  bool HasImage() const;

  QString FileName;
  QStackedWidget* pages;
  QLabel* imgView;
  QPdfView* pdfView;
  QPushButton* btnClose;

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

private:
  void ShowScaled();
  QImage* FImage = nullptr;
  QPdfDocument* FDoc = nullptr;
  bool FPdf = false;
  bool FTemporary = false;
  bool FLoaded = false;
};
