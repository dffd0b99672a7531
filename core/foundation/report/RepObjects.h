#pragma once
// The objects of a report template: pages, bands and the objects on bands
// (texts, lines, rectangles, pictures, barcodes). Positions and sizes are
// in millimetres, an object's relative to its band. Every object is found
// by name; its visible flag and text may be changed from code before the
// report is prepared.
#include "RepExpr.h"
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

struct TRepFont {
  QString Family = QString::fromLatin1("Arial");
  double Size = 10;   // points
  bool Bold = false, Italic = false, Underline = false;
  QColor Color = Qt::black;
};

struct TRepFrame {
  bool Left = false, Top = false, Right = false, Bottom = false;
  double Width = 0.1;  // mm
  QColor Color = Qt::black;
  bool Any() const { return Left || Top || Right || Bottom; }
};

enum class TRepHAlign { Left, Center, Right };
enum class TRepVAlign { Top, Center, Bottom };

class TfrxComponent {
public:
  explicit TfrxComponent(QString name) : FName(std::move(name)) {}
  virtual ~TfrxComponent() = default;
  const QString& Name() const { return FName; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  // Visible only while this expression (usually a variable) is true.
  const QString& VisibleIf() const { return FVisibleIf; }
  void SetVisibleIf(const QString& expr);
  const TRepExprPtr& VisibleIfExpr() const { return FVisibleIfExpr; }

private:
  QString FName;
  bool FVisible = true;
  QString FVisibleIf;
  TRepExprPtr FVisibleIfExpr;
};

enum class TfrxViewKind { Text, Line, Rect, Picture, Barcode };

class TfrxView : public TfrxComponent {
public:
  TfrxView(TfrxViewKind kind, QString name) : TfrxComponent(std::move(name)), FKind(kind) {}
  TfrxViewKind Kind() const { return FKind; }

  QRectF Rect;                  // mm, relative to the band
  TRepFont Font;
  TRepFrame Frame;
  QColor Fill;                  // invalid: transparent
  TRepHAlign HAlign = TRepHAlign::Left;
  TRepVAlign VAlign = TRepVAlign::Top;
  bool WordWrap = true;
  bool StretchToFit = false;    // grows with its text, and its band with it
  bool StretchToBand = false;   // as tall as its band (the cells of one row)
  QString DisplayFormat;        // mask of every expression without its own
  QString TagStr;               // handed back when the object is clicked in the preview
  QString PictureFile;          // picture from a file (relative to the template)
  QString BarcodeType;          // barcode symbology name ("Code128", "EAN13", "QRCode" ...)

  // Text with expressions; setting it parses it (ERepError on a bad one).
  const QString& Text() const { return FText; }
  void SetText(const QString& text);
  const TRepTextParts& Parts() const { return FParts; }
  // Binds the object to a field of a data link: its text becomes the field.
  void SetDataField(const QString& link, const QString& field);
  const QString& DataLink() const { return FDataLink; }
  const QString& DataField() const { return FDataField; }

private:
  TfrxViewKind FKind;
  QString FText;
  TRepTextParts FParts;
  QString FDataLink, FDataField;
};

enum class TfrxBandKind {
  ReportTitle, PageHeader, ColumnHeader, MasterData, DetailData,
  GroupHeader, GroupFooter, Summary, PageFooter, Child
};

class TfrxBand : public TfrxComponent {
public:
  TfrxBand(TfrxBandKind kind, QString name) : TfrxComponent(std::move(name)), FKind(kind) {}
  TfrxBandKind Kind() const { return FKind; }
  bool IsDataBand() const { return FKind == TfrxBandKind::MasterData || FKind == TfrxBandKind::DetailData; }

  double Height = 5;            // mm
  QString DataSetName;          // user name of the data link a data band reads
  bool StartNewPage = false;    // group header: each group on a new page
  QString ChildName;            // band printed right after this one
  // Detail rows of the current master row: "MASTERFIELD=DETAILFIELD".
  QString KeyFields;

  // Group condition (an expression, e.g. frxDBDSSel."MDEXMDIR_ID").
  const QString& Condition() const { return FCondition; }
  void SetCondition(const QString& expr);
  const TRepExprPtr& ConditionExpr() const { return FConditionExpr; }

  const std::vector<std::unique_ptr<TfrxView>>& Objects() const { return FObjects; }
  TfrxView* FindObject(const QString& name) const;
  TfrxView* AddObject(std::unique_ptr<TfrxView> view);
  // A text object added from code (during preparation as well).
  TfrxView* AddText(const QString& name, const QRectF& rectMm, const QString& text);
  bool RemoveObject(const QString& name);

private:
  TfrxBandKind FKind;
  QString FCondition;
  TRepExprPtr FConditionExpr;
  std::vector<std::unique_ptr<TfrxView>> FObjects;
};

class TfrxReportPage : public TfrxComponent {
public:
  explicit TfrxReportPage(QString name) : TfrxComponent(std::move(name)) {}
  QSizeF PaperSize{210, 297};   // mm, portrait
  bool Landscape = false;
  double LeftMargin = 10, TopMargin = 10, RightMargin = 10, BottomMargin = 10;
  int Columns = 1;
  double ColumnGap = 0;

  QSizeF PageSize() const { return Landscape ? PaperSize.transposed() : PaperSize; }
  double PrintWidth() const { return PageSize().width() - LeftMargin - RightMargin; }
  double PrintHeight() const { return PageSize().height() - TopMargin - BottomMargin; }

  const std::vector<std::unique_ptr<TfrxBand>>& Bands() const { return FBands; }
  TfrxBand* AddBand(std::unique_ptr<TfrxBand> band);
  TfrxBand* FindBand(const QString& name) const;
  TfrxBand* FindBandOfKind(TfrxBandKind kind) const;

private:
  std::vector<std::unique_ptr<TfrxBand>> FBands;
};

// Paper sizes by name ("A4", "A5", "A3", "Letter"); false when unknown.
bool RepPaperSize(const QString& name, QSizeF& sizeMm);
