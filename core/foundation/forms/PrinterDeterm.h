#pragma once
// The printers and their papers for the blank forms: the paper formats of
// the current printer, the paper remembered per printer (most recently used
// printer first), the margins and the printable area. Printers are reached
// through TPrinterSystem, so tests use fake printers and print to PDF.
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPaintDevice;
class QWidget;

// One paper of a printer: the driver's name (at most 64 characters), the
// paper code (DMPAPER_... numbering: 9 = A4) and the size in tenths of a
// millimetre.
struct TPaperFormat {
  QString Name;
  std::uint16_t Code = 0;
  QSize Size;
};

// What the driver reports of the current printer's page, in device pixels.
struct TPrinterMetrics {
  QSize Physical;   // the whole sheet
  QPoint Offset;    // where the printable area starts
  QSize Printable;  // the printable area
  int DpiX = 0;
  int DpiY = 0;
  bool Landscape = false;
};

// The printers of the machine.
class TPrinterSystem {
public:
  virtual ~TPrinterSystem() = default;
  virtual QStringList PrinterNames() const = 0;
  virtual int CurrentPrinter() const = 0;  // -1 without printers
  virtual void SetCurrentPrinter(int index) = 0;
  // The formats of the current printer in the driver's order.
  virtual std::vector<TPaperFormat> PaperFormats() const = 0;
  virtual int DevicePaper() const = 0;
  // Portrait orientation and the paper of that code.
  virtual void SetDevicePaper(int code) = 0;
  virtual TPrinterMetrics Metrics() const = 0;
  // Starts one print job on the current printer: the device to paint on,
  // or null (with the reason in error) when the printer cannot print.
  virtual QPaintDevice* BeginDoc(const QString& title, QString& error) = 0;
  virtual void EndDoc() = 0;
  // The system's printer setup dialog; true on OK (the printer chosen
  // there becomes current).
  virtual bool SetupDialog(QWidget* parent) = 0;
};

// The printer system of the program (the Qt printers unless replaced).
TPrinterSystem& Printer();
// Replaces it (tests); null returns to the Qt printers.
void SetPrinterSystem(std::shared_ptr<TPrinterSystem> system);
// The Qt printers (QPrinterInfo and QPrinter).
std::shared_ptr<TPrinterSystem> MakeQtPrinterSystem();

class TPaperFormats {
public:
  void Clear() { Formats.clear(); }
  int Count() const { return static_cast<int>(Formats.size()); }
  void Add(const QString& name, std::uint16_t code, QSize size);
  TPaperFormat Get(int index) const { return Formats.at(index); }
  const QStringList& NameList();
  // The first format with the code; 0 when none has it; -1 for no formats.
  int IndexOfCode(int code) const;
  int CodeAt(int index) const { return Formats.at(index).Code; }

  std::vector<TPaperFormat> Formats;
  QStringList Names;
};

struct TPrinterSetting {
  int PrinterIndex;
  std::uint16_t PaperCode;
};
using TPrintersSetting = std::vector<TPrinterSetting>;

struct TMargins {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // device pixels
  double LeftMm = 0, TopMm = 0, RightMm = 0, BottomMm = 0;
};

class TPrnDetermination {
public:
  TPrnDetermination();  // the printer list of now; Settings (0, A4)

  int CurrentPrinter() const;
  int FirstSettingPrinter() const { return Settings.front().PrinterIndex; }
  int SavedPaper() const;  // 0 when the current printer has none
  void SetSavedPaper(int code);
  void MoveToFront(int printerIndex);
  int SelectPrinter(int index);
  int SelectPaper(int code);
  int CurrentPaper() const;
  void SetDevicePaper(int code);
  int PrinterIndexByName(const QString& name) const;
  QString PrinterName(int index) const;
  // "printer name=paper code" per record, and back; an empty list gives
  // printer 0 with A4.
  QStringList SettingsToList() const;
  void SettingsFromList(const QStringList& list);
  TMargins GetMargins() const;
  // Printable width and height in pixels and in millimetres.
  void GetPrintArea(int& width, int& height, double& widthMm, double& heightMm) const;
  QSize GetPhysicalSizeMm() const;
  void LoadPaperFormats();

  QStringList PrinterNames;
  TPaperFormats PaperFormats;
  TPrintersSetting Settings;
};

// The debugging flags of blank printing: 0 debug mode, 1 frame of every
// field, 2 frame of every cell.
class TDebug {
public:
  bool Flag(int index) const { return index >= 0 && index < 3 && FFlags[index]; }
  void SetFlag(int index, bool value) {
    if (index >= 0 && index < 3) FFlags[index] = value;
  }

private:
  std::array<bool, 3> FFlags{};
};
