#pragma once
// TDtMdDocNmb: the data module of the window "Нумератор". The counters of
// one institution and document kind (DOCNMB, cached updates written at once
// after each post or delete), the released numbers of the current counter
// (DOCNMBDEL, read-only detail), emptying the bin of one date, the free
// ranges the hole procedures find, and resetting a counter to one of them.
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>

class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdDocNmb : public QObject {
public:
  TDtMdDocNmb(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdDocNmb() override;

  int DocNmbTp() const { return FDocNmbTp; }
  void SetDocNmbTp(int kind) { FDocNmbTp = kind; }
  // Close, set both parameters, open; an error goes to the application's handler.
  bool OpenDocNmb(int lpuId, int kind);
  void CloseDocNmb();
  // Removes the released numbers of that date (every year) in a write
  // transaction of its own; a failure rolls back and goes to the handler.
  void ClearTrash(int lpuId, int kind, const QDate& date);
  // The free ranges (NMB_BEG, CNT) of the kind's documents in the year,
  // opened; null for an unknown kind or after an error (shown).
  TIBQuery* OpenHoles(int lpuId, int kind, int year);
  void CloseHoles();
  // The question before taking a gap that is followed by used numbers
  // (CNT not Null), else empty.
  static QString HoleQuestion(const QVariant& cnt);
  // The current counter hands out nmbBeg next: its last value becomes nmbBeg - 1.
  void SetLastFromHole(int nmbBeg);

  TIBQuery* IBqryDocNmb;
  TIBQuery* IBqryDocNmbDel;
  TIBUpdateSQL* IBupdDocNmb;
  TDataSource* dsDocNmb;

private:
  void SetupDocNmb();
  void SetupDocNmbDel();

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  int FDocNmbTp = -1;
};
