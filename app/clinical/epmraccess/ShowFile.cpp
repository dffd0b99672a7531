/*
 * Shows one file in a dialog, as a scaled picture or as PDF pages. LoadFile runs on the first show
 * unless it was called before; it reads the first two bytes and picks the page of the stack by the
 * kind found. The decoded picture is kept in FImage at full size, and ShowScaled makes a new
 * pixmap from it on each resize. A file marked temporary is removed in done, and again in the
 * destructor.
 */
#include "ShowFile.h"
#include "OutFileSet.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "DMEPMRFile.h"
#include "DTools2Msg.h"

TfrmShowFile::TfrmShowFile(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmShowFile"));
  setWindowTitle(QStringLiteral("Просмотр файла"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* main = new QVBoxLayout(this);
  pages = new QStackedWidget(this);
  imgView = new QLabel(pages);
  imgView->setObjectName(QStringLiteral("imgView"));
  imgView->setAlignment(Qt::AlignCenter);
  // Without this the label would ask for at least the size of its pixmap, and the window could not
  // be made smaller again.
  imgView->setMinimumSize(1, 1);
  pdfView = new QPdfView(pages);
  pdfView->setObjectName(QStringLiteral("pdfView"));
  pdfView->setPageMode(QPdfView::PageMode::MultiPage);
  pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  pages->addWidget(imgView);
  pages->addWidget(pdfView);
  main->addWidget(pages, 1);
  auto* row = new QHBoxLayout();
  row->addStretch();
  btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  row->addWidget(btnClose);
  main->addLayout(row);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  resize(447, 530);
}

TfrmShowFile::~TfrmShowFile() {
  // The picture is a plain pointer owned here; the PDF document has the window as its parent and
  // goes with it.
  delete FImage;
  // Covers a window destroyed without passing through done. If the file is already gone, remove
  // just returns false.
  if (FTemporary && !FileName.isEmpty()) QFile::remove(FileName);
}

int TfrmShowFile::PdfPageCount() const { return FDoc ? FDoc->pageCount() : 0; }
bool TfrmShowFile::HasImage() const { return FImage && !FImage->isNull(); }

bool TfrmShowFile::LoadFile() {
  // Set before any check, so a file that failed is not tried again, with its message, on a later
  // show.
  FLoaded = true;
  if (FileName.isEmpty()) return false;
  QFile f(FileName);
  if (!OpenToRead(f)) {
    ShowErrorMsg(QStringLiteral("Ошибка чтения файла %1: %2").arg(FileName, f.errorString()));
    return false;
  }
  const QString kind = EPMRFileKind(f.read(2));
  f.close();
  if (kind.isEmpty()) {
    ShowInfoMsg(QStringLiteral("Вывод файла текущего формата не реализован"));
    return false;
  }
  if (kind == QLatin1String("PDF")) {
    FPdf = true;
    FDoc = new QPdfDocument(this);
    // A document that loads but has no pages counts as a failure too.
    if (FDoc->load(FileName) != QPdfDocument::Error::None || FDoc->pageCount() == 0) {
      ShowErrorMsg(QStringLiteral("Файл PDF не удается открыть: %1").arg(FileName));
      return false;
    }
    pdfView->setDocument(FDoc);
    pages->setCurrentWidget(pdfView);
    return true;
  }
  QImageReader reader(FileName);
  // The limit must be set before read, which is where the memory for the pixels is taken.
  reader.setAllocationLimit(cMaxImageMB);
  auto* img = new QImage(reader.read());
  if (img->isNull()) {
    delete img;
    ShowErrorMsg(QStringLiteral("Изображение не удается прочитать: %1").arg(reader.errorString()));
    return false;
  }
  FImage = img;
  pages->setCurrentWidget(imgView);
  ShowScaled();
  return true;
}

void TfrmShowFile::ShowScaled() {
  if (!HasImage()) return;
  // Keeps the target between 1 and 8000 pixels a side. An 800 by 400 picture in a 400 by 300 label
  // becomes 400 by 200, as the ratio is kept.
  const QSize box = imgView->size().boundedTo(QSize(8000, 8000)).expandedTo(QSize(1, 1));
  imgView->setPixmap(QPixmap::fromImage(FImage->scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TfrmShowFile::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (!event->spontaneous() && !FLoaded) LoadFile();
}

void TfrmShowFile::resizeEvent(QResizeEvent* event) {
  TFormBase::resizeEvent(event);
  ShowScaled();
}

void TfrmShowFile::done(int result) {
  TFormBase::done(result);
  // The temporary copy goes as soon as the window is closed.
  if (FTemporary && !FileName.isEmpty()) QFile::remove(FileName);
}
