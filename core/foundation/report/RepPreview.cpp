/*
 * Shows a report's prepared pages one at a time in a modal dialog, with printing, export, zoom and
 * text search. The current page, zoom and found object are the shared state: navigation, zoom and
 * search change them and then call UpdatePage, which brings the tool bar and the page widget into
 * line. Mouse clicks travel the other way, from the widget in millimetres through ClickAt to the
 * report's handler. Printing and export read the same prepared pages as the screen.
 */
#include "RepPreview.h"

#include "AppHandlers.h"
#include "AppScale.h"
#include "DTools2Msg.h"
#include "RepExport.h"
#include "RepRender.h"
#include "RepReport.h"
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

// The page on screen: painted from the model when Qt asks for it, so a long
// report opens at once, whatever its length.
class TRepPageView : public QWidget {
public:
  // Starts without a parent; the scroll area takes ownership in setWidget. The dialog and report
  // are held by reference and must outlive it.
  TRepPageView(TRepPreview& owner, const TfrxReport& report) : QWidget(nullptr), FOwner(owner), FReport(report) {
    // Qt no longer clears the background, so paintEvent must cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // Looks the page up afresh on each call and gives null for an index out of range, as with a
  // report of no pages.
  const TRepPreparedPage* Page() const {
    const auto& pages = FReport.PreparedPages();
    return FPage >= 0 && FPage < int(pages.size()) ? &pages[size_t(FPage)] : nullptr;
  }
  void Show(int page, double zoom, const QRectF& mark) {
    FPage = page;
    FZoom = zoom;
    FMark = mark;
    const QSizeF s = Page() ? Page()->Size : QSizeF(210, 297);
    // The fixed size gives the scroll area its range. A4 at 96 dpi and zoom 1 is 793 x 1122
    // pixels, with the gaps 813 x 1142.
    setFixedSize(int(s.width() * Scale()) + 2 * kGap, int(s.height() * Scale()) + 2 * kGap);
    update();
  }
  // Pixels per millimetre; about 3.78 at 96 dpi and zoom 1.
  double Scale() const { return FZoom * logicalDpiX() / 25.4; }
  // Indexes of pages really drawn. Being a set, it counts a page once however often it is
  // repainted.
  std::set<int> Painted;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    const TRepPreparedPage* page = Page();
    if (!page) return;
    Painted.insert(FPage);
    const QRectF sheet(kGap, kGap, page->Size.width() * Scale(), page->Size.height() * Scale());
    p.fillRect(sheet, Qt::white);
    // Shift first, then scale: the gap stays 10 pixels at any zoom, and from here on drawing is in
    // millimetres.
    p.translate(kGap, kGap);
    p.scale(Scale(), Scale());
    RepPaintPage(p, *page);
    if (!FMark.isNull()) {
      // The painter is scaled, so the pen is 0.4 mm wide and grows with the zoom.
      p.setPen(QPen(Qt::red, 0.4));
      p.drawRect(FMark);
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Undoes the shift and scale of paintEvent: at 96 dpi and zoom 1, x = 388 gives (388 - 10) /
    // 3.78, about 100 mm.
    const QPointF mm = (e->position() - QPointF(kGap, kGap)) / Scale();
    FOwner.ClickAt(mm);
  }

private:
  static constexpr int kGap = 10;
  TRepPreview& FOwner;
  const TfrxReport& FReport;
  int FPage = 0;
  double FZoom = 1;
  QRectF FMark;
};

TRepPreview::TRepPreview(TfrxReport& report, QWidget* parent)
    : QDialog(parent), FReport(report), FPrinter(QPrinter::HighResolution) {
  setWindowTitle(QStringLiteral("Предварительный просмотр"));
  setModal(true);
  // A page's height where the screen has room for it, never beyond the work area.
  const TScreenGeometry screen = ScreenGeometry();
  resize(QSize(900, 1000).boundedTo(screen.WorkArea.size() - screen.Frame));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Needs the layout set above and comes before the scroll area, which puts the bar on top.
  BuildToolBar();
  FView = new TRepPageView(*this, report);
  FScroll = new QScrollArea(this);
  FScroll->setWidget(FView);
  FScroll->setAlignment(Qt::AlignHCenter);
  FScroll->setBackgroundRole(QPalette::Dark);
  layout->addWidget(FScroll);
  // Comes last because it uses both the tool bar's fields and the page widget.
  UpdatePage();
}

TRepPreview::~TRepPreview() = default;

void TRepPreview::BuildToolBar() {
  auto* bar = new QToolBar(this);
  layout()->addWidget(bar);
  bar->addAction(QStringLiteral("Печать"), this, [this] { PrintDialog(); });
  bar->addAction(QStringLiteral("Параметры страницы"), this, [this] { PageSetupDialog(); });
  auto* exportButton = new QToolButton(bar);
  exportButton->setText(QStringLiteral("Экспорт"));
  exportButton->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(exportButton);
  menu->addAction(QStringLiteral("Документ PDF"), this, [this] { ExportDialog(ekPdf); });
  menu->addAction(QStringLiteral("Таблица XLSX"), this, [this] { ExportDialog(ekXlsx); });
  menu->addAction(QStringLiteral("Текст ODT"), this, [this] { ExportDialog(ekOdt); });
  menu->addAction(QStringLiteral("Рисунок PNG"), this, [this] { ExportDialog(ekPng); });
  menu->addAction(QStringLiteral("Рисунок JPEG"), this, [this] { ExportDialog(ekJpeg); });
  exportButton->setMenu(menu);
  bar->addWidget(exportButton);
  bar->addSeparator();
  bar->addAction(QStringLiteral("|<"), this, [this] { SetPage(0); })->setToolTip(QStringLiteral("Первая страница"));
  // May ask for page -1 on the first page; SetPage brings it back into range.
  bar->addAction(QStringLiteral("<"), this, [this] { SetPage(FPage - 1); })->setToolTip(QStringLiteral("Предыдущая страница"));
  FPageEdit = new QSpinBox(bar);
  FPageEdit->setMinimum(1);
  // The box counts from 1, FPage from 0. editingFinished waits for Enter or loss of focus, so
  // typing 12 does not pass through page 1.
  connect(FPageEdit, &QSpinBox::editingFinished, this, [this] { SetPage(FPageEdit->value() - 1); });
  bar->addWidget(FPageEdit);
  FPageCount = new QLabel(bar);
  bar->addWidget(FPageCount);
  bar->addAction(QStringLiteral(">"), this, [this] { SetPage(FPage + 1); })->setToolTip(QStringLiteral("Следующая страница"));
  bar->addAction(QStringLiteral(">|"), this, [this] { SetPage(PageCount() - 1); })->setToolTip(QStringLiteral("Последняя страница"));
  bar->addSeparator();
  FZoomBox = new QComboBox(bar);
  for (int z : {50, 75, 100, 150, 200}) FZoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
  // The negative value marks fit to width, worked out when chosen because it depends on the window
  // and the page.
  FZoomBox->addItem(QStringLiteral("По ширине"), -1.0);
  FZoomBox->setCurrentIndex(2);
  // activated comes from the user's choice alone, also when the same item is picked again, so the
  // width can be fitted anew after resizing.
  connect(FZoomBox, &QComboBox::activated, this, [this](int i) {
    double z = FZoomBox->itemData(i).toDouble();
    if (z < 0 && FView->Page())
      z = (FScroll->viewport()->width() - 30) / (FView->Page()->Size.width() * logicalDpiX() / 25.4);
    SetZoom(z);
  });
  bar->addWidget(FZoomBox);
  bar->addSeparator();
  FFindEdit = new QLineEdit(bar);
  FFindEdit->setPlaceholderText(QStringLiteral("Найти"));
  FFindEdit->setMaximumWidth(160);
  connect(FFindEdit, &QLineEdit::returnPressed, this, [this] { Find(FFindEdit->text()); });
  bar->addWidget(FFindEdit);
  bar->addAction(QStringLiteral("Найти далее"), this, [this] { Find(FFindEdit->text()); });
  bar->addSeparator();
  // Read once, while the bar is built; with no unfit figures the label is left out.
  if (const auto& unfit = FReport.UnfitFigures(); !unfit.isEmpty()) {
    auto* label = new QLabel(QStringLiteral("Не поместились числа: %1").arg(unfit.size()), bar);
    label->setObjectName(QStringLiteral("lblUnfitFigures"));
    label->setToolTip(unfit.join('\n'));
    bar->addWidget(label);
    bar->addSeparator();
  }
  bar->addAction(QStringLiteral("Закрыть"), this, &QDialog::accept);
}

int TRepPreview::PageCount() const { return int(FReport.PreparedPages().size()); }

int TRepPreview::PaintedPages() const { return int(FView->Painted.size()); }

void TRepPreview::SetPage(int page) {
  // With no pages the upper bound is held at 0, so the result is 0 and not -1.
  page = qBound(0, page, qMax(0, PageCount() - 1));
  // The found object is an index within its page and means nothing on another; -1 makes the next
  // search start at the page's first object.
  if (page != FPage) FFoundObj = -1;
  FPage = page;
  UpdatePage();
}

void TRepPreview::SetZoom(double zoom) {
  FZoom = qBound(0.1, zoom, 8.0);
  UpdatePage();
}

void TRepPreview::UpdatePage() {
  // The maximum goes first, because the spin box cuts a value down to its current range. Setting
  // the value does not emit editingFinished, so SetPage is not called back.
  FPageEdit->setMaximum(qMax(1, PageCount()));
  FPageEdit->setValue(FPage + 1);
  FPageCount->setText(QStringLiteral(" из %1 ").arg(PageCount()));
  QRectF mark;
  if (const TRepPreparedPage* p = FView->Page(); p && FFoundObj >= 0 && FFoundObj < int(p->Objects.size()))
    mark = p->Objects[size_t(FFoundObj)].Rect;
  FView->Show(FPage, FZoom, mark);
}

bool TRepPreview::Find(const QString& text) {
  if (text.isEmpty()) return false;
  const auto& pages = FReport.PreparedPages();
  // From the object after the last one found, over the pages in order, once round.
  const int n = PageCount();
  // Step n returns to the starting page. With 3 pages, page index 1 and object 4 found, the order
  // is page 1 from object 5, page 2, page 0, then page 1 from object 0. So earlier matches there,
  // and the current one if it is the only one, are found again. The test n > 0 stops the loop
  // before a division by zero.
  for (int step = 0; step <= n && n > 0; ++step) {
    const int pi = (FPage + step) % n;
    const auto& objs = pages[size_t(pi)].Objects;
    for (int i = step == 0 ? FFoundObj + 1 : 0; i < int(objs.size()); ++i)
      if (objs[size_t(i)].PlainText().contains(text, Qt::CaseInsensitive)) {
        FPage = pi;
        FFoundObj = i;
        UpdatePage();
        return true;
      }
  }
  ShowInfoMsg(QStringLiteral("Текст \"%1\" не найден").arg(text));
  return false;
}

void TRepPreview::ClickAt(const QPointF& mm) {
  const TRepPreparedPage* p = FView->Page();
  if (!p || !FReport.OnClickObject) return;
  if (const TRepPreparedObj* o = p->ObjectAt(mm)) {
    // Called from a mouse event, where an exception must not escape into Qt's event loop.
    try {
      FReport.OnClickObject(*o);
    } catch (const std::exception& e) {
      AppHandleException(nullptr, e);
    }
  }
}

bool TRepPreview::ExportTo(TExportKind kind, const QString& fileName) {
  // The question is asked here and not in the file dialog, so direct callers get it too. False
  // means refused or failed.
  if (QFileInfo::exists(fileName) &&
      !AskYesNo(QStringLiteral("Файл \"%1\" уже существует. Заменить его?").arg(fileName)))
    return false;
  try {
    const auto& pages = FReport.PreparedPages();
    switch (kind) {
      case ekPdf: RepExportPdf(pages, fileName); break;
      case ekXlsx: RepExportXlsx(pages, fileName); break;
      case ekOdt: RepExportOdt(pages, fileName); break;
      case ekPng: RepExportImages(pages, fileName, "PNG"); break;
      case ekJpeg: RepExportImages(pages, fileName, "JPEG"); break;
    }
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
  return true;
}

void TRepPreview::ExportDialog(TExportKind kind) {
  // Both arrays are indexed by the numeric value of TExportKind, so their order must follow the
  // enum and not the menu; a new kind needs an entry in each.
  static const char* filters[] = {"PDF (*.pdf)", "XLSX (*.xlsx)", "PNG (*.png)", "JPEG (*.jpg)", "ODT (*.odt)"};
  static const char* suffixes[] = {"pdf", "xlsx", "png", "jpg", "odt"};
  QFileDialog dlg(this, QStringLiteral("Экспорт отчета"));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setNameFilter(QString::fromLatin1(filters[kind]));
  // A name typed without a suffix gets this one, so ExportTo checks for the file that will be
  // written.
  dlg.setDefaultSuffix(QString::fromLatin1(suffixes[kind]));
  dlg.setOption(QFileDialog::DontConfirmOverwrite);  // our own question, below
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  ExportTo(kind, dlg.selectedFiles().first());
}

void TRepPreview::Print(QPrinter& printer) {
  try {
    // QPrinter gives 0 for both pages when no range was chosen.
    RepPrint(FReport.PreparedPages(), printer, printer.fromPage(), printer.toPage());
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TRepPreview::PrintDialog() {
  QPrintDialog dlg(&FPrinter, this);
  // Keeps the range at 1 to 1 when there are no pages.
  dlg.setMinMax(1, qMax(1, PageCount()));
  if (dlg.exec() == QDialog::Accepted) Print(FPrinter);
}

void TRepPreview::PageSetupDialog() {
  // Changes the dialog's own printer, which PrintDialog uses later; the prepared pages are not
  // laid out again.
  QPageSetupDialog dlg(&FPrinter, this);
  dlg.exec();
}
