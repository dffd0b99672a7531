#pragma once
// TDtMdKladr: the loaded address classifier level by level: regions,
// districts, towns, settlements and streets. Four code filters (region,
// district, town, settlement; a code or the wildcard of its length) choose
// the rows of each list; moving in a list sets the filters from its row and
// reopens the shown lists below it. The codes and patterns are bound.
#include <QObject>
#include <QString>
#include <functional>

class TDataSet;
class TDtMdObj;
class TIBQuery;

// One level of the browser.
struct TKladrLevel {
  const char* Table;     // KLADR or STRT
  const char* Level;     // the SOCRBASE level
  const char* Caption;
  int CodePos;           // the level's part of the code: 0-based start and length
  int CodeLen;
  const char* Tail;      // the pattern after the known parts
  bool ExcludeOwnRow;    // settlements: not the town's own row (its code and "00000")
};

class TDtMdKladr : public QObject {
public:
  enum TLevel { lvRgn, lvDistr, lvTown, lvNasPn, lvStrt, lvCount };
  static const TKladrLevel cKladrLevels[lvCount];

  TDtMdKladr(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdKladr() override;

  TIBQuery* Query(int level) const { return FQry[level]; }
  bool Shown(int level) const { return FShown[level]; }
  // Switches a list below the regions on (it opens with the filters) or off.
  void SetShown(int level, bool on);

  // Opens the regions (and the shown lists below); closes every list.
  void Open();
  void CloseAll();
  // The list of a level reread with the current filters, then its moving step.
  void RefreshKladrLevel(int level);
  // The step of a list whose current row changed: filters from its row, the shown lists below reopened.
  void Moved(int level);

  // The filters ("__" / "___" when not chosen).
  QString RgnCd, DistrCd, TownCd, NasPnCd;
  // The names of a street's settlement, town and district whose lists are hidden.
  QString StrtNasPnName, StrtTownName, StrtDistrName;
  // What the street list report takes: the district, town and settlement codes, "000" for a wildcard.
  static QString ReportCode(const QString& filter);

  // The statement of a level and its bound prefix and pattern (for the benchmark).
  static QString LevelSql(int level);
  void LevelParams(int level, QString& prefix, QString& pattern, QString& exclude) const;

  TDtMdObj* DtMdObj;
  // Called after every moving step (the window shows the rows' codes and names).
  std::function<void()> OnMoved;

private:
  void OpenLevel(int level);
  QString PlaceName(const QString& code, const char* level) const;
  TIBQuery* FQry[lvCount];
  bool FShown[lvCount] = {true, false, false, false, false};
  int FBusy = 0;
};
