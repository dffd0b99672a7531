#pragma once
// Preparation of a report into pages: bands in order, data bands over their
// links with groups, details, aggregates, page and column breaks, stretched
// texts split across a page end. Used by TfrxReport only.
#include "RepExpr.h"
#include "RepPages.h"
#include "RepReport.h"
#include "RepText.h"
#include <unordered_map>

class TRepEngine : public TRepEvalContext {
public:
  // firstPageNo: number of the first page made; totalPages: the count of the
  // first pass (0 when none was made).
  TRepEngine(TfrxReport& report, TRepPreparedPages& out, int firstPageNo, int totalPages);
  void Run();
  void ShowBand(TfrxBand* band);
  int PagesMade() const { return FPagesMade; }

  QVariant LinkField(const QString& link, const QString& field) override;
  QVariant Variable(const QString& name) override;
  QVariant SystemValue(const QString& name) override;
  QVariant AggregateValue(const TRepExprNode& node) override;

private:
  // A band evaluated for one printing: its objects with their texts, and
  // the lines of stretched texts, which may be split over pages.
  struct TItem {
    const TfrxView* View;
    QRectF Rect;
    QString Text;
    QVariant Value;
    QImage Image;
    std::vector<TRepLine> Lines;   // stretched text only
    QString Tag;                   // the view's tag, its expressions evaluated
    size_t FirstLine = 0;
    TRepFont Font{};               // text only: the view's font, sized so its figures fit
    bool Unfit = false;            // a figure does not fit even at the floor size
  };
  struct TBandImage {
    const TfrxBand* Band;
    double Height;
    std::vector<TItem> Items;
  };
  struct TAgg {
    const TRepExprNode* Node;
    QString Band;         // the data band counted
    const TfrxBand* Owner;  // the band that prints it (reset after printing)
    double Sum = 0;
    qint64 Count = 0;
    bool Any = false;
  };
  struct TDataGroup {
    TfrxBand* Master;
    std::vector<TfrxBand*> Headers;   // outer to inner
    std::vector<TfrxBand*> Footers;   // index k pairs with Headers[k]
    std::vector<TfrxBand*> Details;
  };

  TfrxReport& FReport;
  TRepPreparedPages& FOut;
  int FFirstPageNo, FTotalPages, FPagesMade = 0;
  QDateTime FPrintTime;
  TfrxReportPage* FPage = nullptr;
  TRepPreparedPage* FCurPage = nullptr;
  double FY = 0, FColumnTop = 0;
  int FColumn = 0;
  bool FInData = false;
  int FLine = 0;
  int FChildDepth = 0;
  const TfrxView* FCurView = nullptr;   // for messages
  std::vector<TAgg> FAggs;
  std::unordered_map<const TRepExprNode*, int> FAggIndex;
  std::unordered_map<const TfrxView*, TRepTextParts> FTagParts;  // parsed tags with expressions

  void RunPage(TfrxReportPage* page);
  void CollectAggregates(TfrxReportPage* page);
  std::vector<TDataGroup> DataGroups(TfrxReportPage* page) const;
  void RunGroup(const TDataGroup& g);
  void RunDetail(TfrxBand* detail, TfrxBand* master);
  bool Shown(const TfrxComponent& c);
  TRepRowSource* RowsOf(const TfrxBand* band);

  void NewPage();
  void EndPage();
  double FooterHeight() const;
  double Bottom() const { return FPage->PrintHeight() - FooterHeight(); }
  void PrintBand(TfrxBand* band);
  void PrintBandAt(TfrxBand* band, double y);   // page footer
  TBandImage Evaluate(const TfrxBand* band);
  static void MoveUnderGrown(TBandImage& img);
  void Place(TBandImage img);
  void Emit(const TBandImage& img, double y, double xOffset, const std::vector<size_t>* lineLimits, double partHeight);
  void NewColumnOrPage(const TfrxBand* band);
  static bool IsColumnBand(const TfrxBand* band);
  bool Truthy(const QVariant& v) const;
  void Accumulate(const TfrxBand* band);
  void ResetAggregates(const TfrxBand* owner);
  QString EvalText(const TfrxView& view, QVariant* single);
  // The tag of the view for the current rows: a tag with "[...]" has its
  // expressions evaluated (parsed once per view), any other is kept.
  QString EvalTag(const TfrxView& view);
  QImage EvalPicture(const TfrxView& view, const QString& text, const QVariant& value);
  double ColumnX() const;
};
