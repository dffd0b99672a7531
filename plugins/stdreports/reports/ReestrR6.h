#pragma once
// TfrmReestrR6: the printed register of rendered services over a range of
// registry periods: the closed registry rows grouped by payment type,
// insurer region, service, unit and prices, printed by the template
// "ReestrR6.fr3" of the Report folder (group headers and footers on
// TPP_CD and RGN_CD, sums in the footers and the summary).
#include <QString>
#include <memory>

class TDtMdObj;
class TIBQuery;
class TfrxDBDataset;
class TfrxReport;

class TfrmReestrR6 {
public:
  // The query on the library's database (its read transaction).
  explicit TfrmReestrR6(TDtMdObj* dtMdObj);
  ~TfrmReestrR6();
  TfrmReestrR6(const TfrmReestrR6&) = delete;
  TfrmReestrR6& operator=(const TfrmReestrR6&) = delete;

  // Opens the statement for lpuId's items of the header range; false after
  // showing the error through ShowExceptionMsg.
  bool OpenSel(int lpuId, int ossidHdIdBeg, int ossidHdIdEnd);
  void CloseSel();
  // "Реестр оказанных услуг за период: с <beg> по <end>" ("0000.00").
  static QString Title(int ossidHdIdBeg, int ossidHdIdEnd);
  // The template loaded and bound, the title served as "RepTitle", the
  // preview shown when asked; false with the error shown when the template
  // is missing.
  bool Print(const QString& title, bool show);

  std::unique_ptr<TIBQuery> IBqrySel;
  std::unique_ptr<TfrxReport> QuickRep;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel;
};
