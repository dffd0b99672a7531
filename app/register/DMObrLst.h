#pragma once
// TDtMdObrLst: the appeals of a period: one row per visit diagnosis with its
// patient, the age at the visit, the code and the external code of the
// disease character, the staff, and the social status valid on the visit
// date; filtered by view kind, diagnosis range, doctor, employer and social
// status, over the visits of every institution. Printed from Rep009.fr3
// over the link "frxDBDSSel".
#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TfrxDBDataset;
class TfrxReport;

// The filter of the appeals list (the dialog's values).
struct TObrLstFilter {
  QDate DtBeg, DtEnd;
  QString DSUnCdBeg, DSUnCdEnd;
  int DoctId = -1;
  int JobId = -1;
  int ScStId = -1;
  int ViewKind = 0;  // 0 diagnoses with a disease character, 1 without
};

class TDtMdObrLst : public QObject {
public:
  TDtMdObrLst(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdObrLst() override;
  TDtMdObrLst(const TDtMdObrLst&) = delete;
  TDtMdObrLst& operator=(const TDtMdObrLst&) = delete;

  // Rebuilds the list; false with "(TDtMdObrLst) <message>" in ErrMsg. The
  // list is read-only afterwards, also after a failure.
  bool FillObrLst(const TObrLstFilter& filter);
  // Orders the list by the fields of a grid column (";"-joined), also
  // after the next fills; by date first.
  void SetSortFields(const QString& fields);
  // The preview of Rep009.fr3 over the list; a missing template shows
  // "Файл отчета %s не найден".
  void PrintObrLst();
  // The path of the template.
  static QString TemplatePath();
  // The answers of the template's variables.
  void frxReportGetValue(const QString& varName, QVariant& value);

  const QString& ErrMsg() const { return FErrMsg; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QDate& DtEnd() const { return FDtEnd; }
  const QString& SortFields() const { return FSortFields; }

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TClientDataSet* clDSObrLst;
  std::unique_ptr<TfrxReport> frxReport;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel;

private:
  void CreateObrLst();
  QString FErrMsg;
  QDate FDtBeg, FDtEnd;
  QString FLpuName;
  QString FSortFields = QStringLiteral("VIS_DT;PRS_DESCR");
};
