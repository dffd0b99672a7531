/*
 * Gives callers one shared, replaceable printer object and keeps a remembered paper code per
 * printer on top of it. TPrnDetermination holds no current printer of its own but asks the shared
 * object, so all its instances work on the same device. Selecting a printer reloads the paper
 * list; selecting a paper sets the device and remembers the code that the device reports. Page
 * measures come in pixels and are turned into millimetres by the resolution.
 */
#include "PrinterDeterm.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {

// The Qt printers: QPrinterInfo for the list and the papers, one QPrinter
// for the device mode of the current printer.
class TQtPrinterSystem : public TPrinterSystem {
public:
  TQtPrinterSystem() {
    const QString def = QPrinterInfo::defaultPrinterName();
    const QStringList names = PrinterNames();
    // -1 stands for no printers at all. A default printer that is missing from the list gives
    // indexOf -1, which max turns into 0, the first printer.
    FCurrent = names.isEmpty() ? -1 : std::max<int>(0, names.indexOf(def));
    Bind();
  }
  QStringList PrinterNames() const override { return QPrinterInfo::availablePrinterNames(); }
  int CurrentPrinter() const override { return FCurrent; }
  void SetCurrentPrinter(int index) override {
    // An index outside the list is ignored and the former printer stays, so callers read
    // CurrentPrinter afterwards.
    if (index < 0 || index >= PrinterNames().size()) return;
    FCurrent = index;
    Bind();
  }
  std::vector<TPaperFormat> PaperFormats() const override {
    std::vector<TPaperFormat> r;
    if (FCurrent < 0) return r;
    const QPrinterInfo info = QPrinterInfo::printerInfo(PrinterNames().value(FCurrent));
    for (const QPageSize& ps : info.supportedPageSizes()) {
      const QSizeF mm = ps.size(QPageSize::Millimeter);
      // Sizes are kept in tenths of a millimetre: 210 x 297 mm becomes 2100 x 2970. Names are cut
      // to 64 characters, as in TPaperFormats::Add.
      r.push_back({ps.name().left(64), static_cast<std::uint16_t>(ps.windowsId()),
                   QSize(int(std::lround(mm.width() * 10)), int(std::lround(mm.height() * 10)))});
    }
    return r;
  }
  int DevicePaper() const override { return FPrinter.pageLayout().pageSize().windowsId(); }
  // Paper codes are Windows paper ids on both sides: id() turns one into a Qt page size, and
  // DevicePaper turns it back. Each paper choice also sets portrait orientation.
  void SetDevicePaper(int code) override {
    FPrinter.setPageOrientation(QPageLayout::Portrait);
    FPrinter.setPageSize(QPageSize(QPageSize::id(code)));
  }
  TPrinterMetrics Metrics() const override {
    TPrinterMetrics m;
    const QPageLayout lay = FPrinter.pageLayout();
    const int res = FPrinter.resolution();
    const QRect full = lay.fullRectPixels(res);
    // The paint rectangle lies inside the full one by the page margins, so its top left corner is
    // the left and top margin in pixels.
    const QRect paint = lay.paintRectPixels(res);
    m.Physical = full.size();
    m.Offset = paint.topLeft();
    m.Printable = paint.size();
    m.DpiX = m.DpiY = res;
    m.Landscape = lay.orientation() == QPageLayout::Landscape;
    return m;
  }
  // The returned device is the member FPrinter: the caller paints on it but must not delete it.
  // The error text is written only when nullptr is returned.
  QPaintDevice* BeginDoc(const QString& title, QString& error) override {
    if (FCurrent < 0 || !FPrinter.isValid()) {
      error = QStringLiteral("Принтер не выбран или недоступен");
      return nullptr;
    }
    FPrinter.setDocName(title);
    return &FPrinter;
  }
  // Qt finishes the document when the painter on the device ends, so nothing is left to do here.
  void EndDoc() override {}
  bool SetupDialog(QWidget* parent) override {
    QPrintDialog dlg(&FPrinter, parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    // The dialog changes FPrinter itself, so the index is found again by name. A name that is not
    // in the list keeps the former index.
    const int i = PrinterNames().indexOf(FPrinter.printerName());
    if (i >= 0) FCurrent = i;
    return true;
  }

private:
  void Bind() {
    if (FCurrent >= 0) FPrinter.setPrinterName(PrinterNames().value(FCurrent));
  }
  int FCurrent = -1;
  mutable QPrinter FPrinter{QPrinter::HighResolution};
};

// The holder is a local static, so it exists from its first use, whatever the order in which other
// static objects are built.
std::shared_ptr<TPrinterSystem>& System() {
  static std::shared_ptr<TPrinterSystem> s;
  return s;
}

// 600 pixels at 300 dpi are 2 inches, 50.8 mm. A resolution of 0 gives 0 instead of a division by
// zero.
double PixToMm(int px, int dpi) { return dpi > 0 ? px / double(dpi) * 25.4 : 0.0; }

}  // namespace

std::shared_ptr<TPrinterSystem> MakeQtPrinterSystem() { return std::make_shared<TQtPrinterSystem>(); }

// The Qt printers are created at the first call, unless SetPrinterSystem has set another system
// before.
TPrinterSystem& Printer() {
  if (!System()) System() = MakeQtPrinterSystem();
  return *System();
}

// Replacing the system may destroy the former one, so a reference from Printer() must not be kept
// across this call. After a null pointer the next Printer() creates the Qt system anew.
void SetPrinterSystem(std::shared_ptr<TPrinterSystem> system) { System() = std::move(system); }

// ---------------------------------------------------------------------------

void TPaperFormats::Add(const QString& name, std::uint16_t code, QSize size) {
  Formats.push_back({name.left(64), code, size});
}

// The returned reference is to a member that each call rebuilds.
const QStringList& TPaperFormats::NameList() {
  Names.clear();
  for (const TPaperFormat& f : Formats) Names << f.Name;
  return Names;
}

// Only an empty list gives -1; an unknown code falls back to the first format. With the codes 9
// and 11, asking for 8 returns 0.
int TPaperFormats::IndexOfCode(int code) const {
  if (Formats.empty()) return -1;
  for (int i = 0; i < Count(); ++i)
    if (Formats[i].Code == code) return i;
  return 0;
}

// ---------------------------------------------------------------------------

TPrnDetermination::TPrnDetermination() : PrinterNames(Printer().PrinterNames()) {
  // The settings start with one entry for printer 0, so the list has a first entry even before
  // SettingsFromList is called.
  Settings.push_back({0, 9});
  LoadPaperFormats();
}

void TPrnDetermination::LoadPaperFormats() {
  const std::vector<TPaperFormat> formats = Printer().PaperFormats();
  if (formats.empty()) return;  // a printer without formats keeps the list
  PaperFormats.Clear();
  for (const TPaperFormat& f : formats) PaperFormats.Add(f.Name, f.Code, f.Size);
}

int TPrnDetermination::CurrentPrinter() const { return Printer().CurrentPrinter(); }

int TPrnDetermination::SavedPaper() const {
  const int cur = CurrentPrinter();
  for (const TPrinterSetting& s : Settings)
    if (s.PrinterIndex == cur) return s.PaperCode;
  // 0 means that nothing is remembered for this printer; SelectPaper then takes the first format,
  // unless the list has one with code 0.
  return 0;
}

void TPrnDetermination::SetSavedPaper(int code) {
  const int cur = CurrentPrinter();
  for (TPrinterSetting& s : Settings)
    if (s.PrinterIndex == cur) {
      s.PaperCode = static_cast<std::uint16_t>(code);
      return;
    }
  Settings.push_back({cur, static_cast<std::uint16_t>(code)});
}

void TPrnDetermination::MoveToFront(int printerIndex) {
  // The search starts at 1 because entry 0 is already in front. The others keep their order: 0, 1,
  // 2 with 2 moved becomes 2, 0, 1. A printer without an entry changes nothing.
  for (size_t i = 1; i < Settings.size(); ++i)
    if (Settings[i].PrinterIndex == printerIndex) {
      // Copied before the erase, which would leave a reference to the entry invalid.
      const TPrinterSetting s = Settings[i];
      Settings.erase(Settings.begin() + static_cast<long>(i));
      Settings.insert(Settings.begin(), s);
      return;
    }
}

// Returns the printer that is current afterwards, which need not be the one asked for, since the
// printer system may refuse the index.
int TPrnDetermination::SelectPrinter(int index) {
  if (index == -1) return -1;
  Printer().SetCurrentPrinter(index);
  LoadPaperFormats();
  return CurrentPrinter();
}

int TPrnDetermination::SelectPaper(int code) {
  const int i = PaperFormats.IndexOfCode(code);
  if (i == -1) return -1;
  SetDevicePaper(PaperFormats.CodeAt(i));
  // The code is read back from the device, so what is remembered is the paper really set, even if
  // the device took another than asked. The returned row belongs to that code.
  SetSavedPaper(CurrentPaper());
  return PaperFormats.IndexOfCode(SavedPaper());
}

int TPrnDetermination::CurrentPaper() const { return Printer().DevicePaper(); }
void TPrnDetermination::SetDevicePaper(int code) { Printer().SetDevicePaper(code); }

int TPrnDetermination::PrinterIndexByName(const QString& name) const {
  if (PrinterNames.isEmpty()) return -1;
  // An unknown name means the first printer; -1 is left for an empty list.
  return std::max<int>(0, PrinterNames.indexOf(name));
}

QString TPrnDetermination::PrinterName(int index) const { return PrinterNames.value(index); }

QStringList TPrnDetermination::SettingsToList() const {
  QStringList r;
  for (const TPrinterSetting& s : Settings)
    r << QStringLiteral("%1=%2").arg(PrinterName(s.PrinterIndex), QString::number(s.PaperCode));
  return r;
}

void TPrnDetermination::SettingsFromList(const QStringList& list) {
  Settings.clear();
  for (const QString& line : list) {
    // The last "=" separates the code, since a printer name may contain the sign itself: "A=B=9"
    // gives the name "A=B" and the code 9.
    const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
    if (eq < 0) continue;
    bool ok = false;
    const int code = line.mid(eq + 1).trimmed().toInt(&ok);
    if (!ok) continue;  // a damaged line is left out
    // With no printers PrinterIndexByName gives -1; max makes it 0, so no stored index is
    // negative.
    Settings.push_back({std::max(0, PrinterIndexByName(line.left(eq))),
                        static_cast<std::uint16_t>(code)});
  }
  // Keeps the list from being empty when no line could be read.
  if (Settings.empty()) Settings.push_back({0, 9});
}

TMargins TPrnDetermination::GetMargins() const {
  const TPrinterMetrics m = Printer().Metrics();
  TMargins r;
  r.Left = m.Offset.x();
  r.Top = m.Offset.y();
  // The right margin is what remains of the sheet: 2480 physical less 2400 printable less 40 on
  // the left is 40 pixels, 3.39 mm at 300 dpi.
  r.Right = m.Physical.width() - m.Printable.width() - m.Offset.x();
  r.Bottom = m.Physical.height() - m.Printable.height() - m.Offset.y();
  r.LeftMm = PixToMm(r.Left, m.DpiX);
  r.RightMm = PixToMm(r.Right, m.DpiX);
  r.TopMm = PixToMm(r.Top, m.DpiY);
  r.BottomMm = PixToMm(r.Bottom, m.DpiY);
  return r;
}

void TPrnDetermination::GetPrintArea(int& width, int& height, double& widthMm,
                                     double& heightMm) const {
  const TPrinterMetrics m = Printer().Metrics();
  width = m.Printable.width();
  height = m.Printable.height();
  widthMm = PixToMm(width, m.DpiX);
  heightMm = PixToMm(height, m.DpiY);
}

// Whole millimetres hide the pixel rounding: 2480 pixels at 300 dpi are 209.97 mm and give 210.
QSize TPrnDetermination::GetPhysicalSizeMm() const {
  const TPrinterMetrics m = Printer().Metrics();
  return QSize(int(std::nearbyint(PixToMm(m.Physical.width(), m.DpiX))),
               int(std::nearbyint(PixToMm(m.Physical.height(), m.DpiY))));
}
