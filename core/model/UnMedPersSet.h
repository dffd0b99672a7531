#pragma once
// TMedPersSet: medical staff sets (MEDPERSSET with items MEDPERSSETITM): one
// main specialist and further specialists, each optionally in a department.
// A combination is stored once per institution: found by GET_MDPRSSET_ID and
// inserted only when missing. Also the set's doctors, its single
// department, the list of sets, and delete with replacement of references.
// TDoctSpec: one specialist entry of the pick list.
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

#include "VarUtils.h"

class TDtMdObj;
class TDtMdQry;
class TStringList;

class TDoctSpec {
public:
  TDoctSpec() = default;
  QVariant DoctSpcId = VarNull();
  QVariant DoctId = VarNull();
  QString DoctCd;
  QString DoctSurname, DoctName, DoctPatronymic;
  QVariant MdEdctnTpId = VarNull();
  QVariant MdSpcId = VarNull();
  qint16 MdSpcCdV021 = -1;
  QString MdSpcName;
  bool DoctSpcMain = false;
  QVariant PodrId = VarNull();  // Null = no department
  QString PodrCdJoin, PodrNameJoin;
  QDate Dt = Today();
  bool Selected = false;
};

class TMedPersSet {
public:
  TMedPersSet(TDtMdQry* qry, TDtMdObj* dtMdObj, int lpuId, const QVariant& setId, const QString& podrFilter,
              const QDate& onDate, const QVariant& mdSpcFilter);
  // CreateForLpu: without filters and set.
  TMedPersSet(TDtMdQry* qry, TDtMdObj* dtMdObj, int lpuId);
  ~TMedPersSet();
  TMedPersSet(const TMedPersSet&) = delete;
  TMedPersSet& operator=(const TMedPersSet&) = delete;

  // ((DOCTSPC_ID * 10000) + PODR_ID) * 10 + main, PODR_ID 0 when Null.
  static qint64 ItemKey(const TDoctSpec& spec);
  // The keys of the selected entries, "k1, k2".
  QString KeyList(int* selectedCount = nullptr) const;

  void AddDoctSpec(const QVariant& doctSpcId, bool main, const QVariant& podrId = QVariant());
  void ClearDoctSpecs();
  // The candidates; with a current set its specialists come back selected,
  // its main one flagged.
  bool LoadDoctSpecs();
  // The set id of the selected entries (Null when none is selected).
  bool FindOrInsert();
  void GetSetIdForDoct(int doctSpcId, int podrId, const QVariant& cntrctAnnxId, const QVariant& uslId, QVariant& setId);
  // "Surname N. P.; ..." with the main specialist first.
  void GetDoctNames(QString& names);
  bool GetSinglePodrCd(const QVariant& setId, QVariant& code);
  bool FillSetList(bool withEmpty, TStringList& strings);
  // Every table that refers to a set is tested; a failed test refuses too.
  void CheckSetDependents(int setId, bool& ok);
  void ReplaceRefs(int oldId, int newId, bool& ok);
  void DeleteSet(int setId, int replaceId, bool& ok);

  void SetOnDate(const QDate& v) { FOnDate = v; }
  void SetSetId(const QVariant& v) { FSetId = v; }
  void SetMdSpcFilter(const QVariant& v) { FMdSpcFilter = v; }
  void SetPodrFilter(const QString& v) { FPodrFilter = v; }
  void SetLastError(const QString& v) { FLastError = v; }
  void SetSinglePodrCd(const QVariant& v) { FSinglePodrCd = v; }

  const QVariant& SetId() const { return FSetId; }
  const QString& PodrFilter() const { return FPodrFilter; }
  int LpuId() const { return FLpuId; }
  const std::vector<TDoctSpec*>& DoctSpecs() const { return FDoctSpecs; }
  const QVariant& SinglePodrCd() const { return FSinglePodrCd; }
  const QString& LastSql() const { return FLastSql; }
  const QString& LastError() const { return FLastError; }

private:
  void Reset();
  bool Exec(const QString& sql);  // on the write statement; raises Exception
  QVariant WriteValue(const QString& sql);  // first column on IBqryWrite1; raises
  void InsertSet();
  QString DuplicateText(const QString& keyList, int count);

  TDtMdQry* FQry;
  TDtMdObj* FDtMdObj;
  QDate FOnDate;
  QVariant FSetId;
  QVariant FMdSpcFilter;
  int FLpuId = -1;
  std::vector<TDoctSpec*> FDoctSpecs;
  QVariant FSinglePodrCd;
  QString FPodrFilter;
  QString FLastSql;
  QString FLastError;
};
