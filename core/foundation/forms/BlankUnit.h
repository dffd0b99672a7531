#pragma once
// The blank engine: a list of fields, each a run of character cells at a
// position on a pre-printed blank. The fields show over the blank's picture
// on the screen, are edited in place (double click), and print onto the
// blank with its real size, the printer's margins and a user shift.
//
// Positions and cell sizes are in blank units (pixels of the picture at
// 100 %); blank size and shift in tenths of a millimetre.
#include "PrinterDeterm.h"

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

class QPainter;
class TBlank;

// Field types.
enum : int {
  ftText = 10, ftSplit1 = 11, ftSplit2 = 12, ftTick = 20, ftTickPair1 = 21, ftTickPair2 = 22,
  ftDay = 31, ftMonth = 32, ftYear = 33
};

// Draws a field's characters, each centred in its cell, cells from topLeft;
// red when the text is longer than the cells.
void PaintFieldText(QPainter& p, const QFont& font, const QString& text, int cellCount,
                    QSizeF cell, QPointF topLeft);

class TCustomField : public QWidget {
  Q_OBJECT
public:
  TCustomField(QWidget* parent, const QFont* font, int fieldType, int x, int y, QSizeF cellSize,
               int cellCount, QPoint origin, QChar tickChar);

  void SetScale(double scale);  // screen geometry follows
  void SetText(const QString& text) {
    Text = text;
    update();
  }
  bool IsTick() const { return FieldType >= ftTick && FieldType <= ftTickPair2; }
  bool IsEditing() const { return Edit || Picker; }

  int X, Y;
  QPoint Origin;
  QSizeF CellSize;
  int CellCount;
  const QFont* FontRef;
  QSizeF ScreenCell;
  double Scale = 1.0;
  int FieldType;
  TCustomField* Partner = nullptr;
  QChar TickChar;
  QPointer<QLineEdit> Edit;
  QPointer<QDateEdit> Picker;
  QPointer<QToolButton> ClearButton;
  QString PickerFormat = QStringLiteral("dd.MM.yyyy");
  bool PickerCleared = false;
  QString Text;
  TDebug Debug;

  // The in-place editing started by a double click (public for the window
  // and the tests).
  void StartEdit();
  void CloseEdit(bool store);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void StartTextEdit();
  void StartDateEdit();
  void ToggleTick();
  TCustomField* DayField();
  QLineEdit* MakeEdit();
};

class TBlank {
public:
  // parent: the widget the fields are placed on (the scroll box's content).
  TBlank(QWidget* parent, QSizeF textCell, QSizeF tickCell, QChar tickChar, QSize pageSize,
         QPoint origin);
  ~TBlank();
  TBlank(const TBlank&) = delete;
  TBlank& operator=(const TBlank&) = delete;

  TCustomField* AddText(int x, int y, int cellCount, const QString& text);
  // The first cellCount characters at (x, y), the rest at (x + dx, y + dy).
  void AddSplitText(int x, int y, int dx, int dy, int cellCount, const QString& text);
  TCustomField* AddTick(int x, int y, bool isSet);
  void AddTickPair(int x, int y, int dx, int dy, bool firstSet);
  // Day, month, year at (x, y), (x + 29, y), (x + 57, y); spaces for Null.
  void AddDate(int x, int y, const QVariant& date);

  void SetScale(double scale);
  void SetBlankSize(int x, int y) { BlankSize = QSize(x, y); }
  void SetPrintShift(int x, int y) { PrintShift = QPoint(x, y); }
  void SetMargins(const TMargins& margins) { Margins = margins; }

  // Where a field goes on a page of dpiX x dpiY: its top-left and cell
  // size in device pixels.
  QPointF PrintPos(const TCustomField& f, double dpiX, double dpiY, QSizeF* cell = nullptr) const;
  // Paints every field on a page (the device of p at dpiX x dpiY;
  // pageRect: the printable page, framed in debug mode).
  void PaintPage(QPainter& p, double dpiX, double dpiY, const QRect& pageRect) const;
  // Prints all fields on one page of the current printer; a printer that
  // cannot print shows its message. True when printed.
  bool Print();

  QFont Font;
  TDebug Debug;
  double Scale = 1.0;
  QSize PageSize;
  QSize BlankSize;
  QPoint PrintShift;
  TMargins Margins;
  QPoint Origin;
  std::vector<QPointer<TCustomField>> Fields;  // owned (deleted with the blank)
  QPointer<QWidget> ScrollBox;
  QSizeF TextCell;
  QSizeF TickCell;
  QChar TickChar;

private:
  TCustomField* Add(int type, int x, int y, QSizeF cell, int cellCount, const QString& text);
};
