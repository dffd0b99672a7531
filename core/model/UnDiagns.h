#pragma once
// TDiagns: one node of the ICD-10 tree (table DIAGNS): a chapter (level 0),
// a three-character category (level 1) or a sub-category (level 2).
//
// DS_CD is the node's short code (a category's three characters, a
// sub-category's part after the point); DSUN_CD, the full code without its
// point, is written here from the full code for levels 1 and 2 and NULL for
// chapters. The joined code and name (DS_CD_JOIN, DS_NAME_JOIN, what the
// lookups show) are written when set. Codes and names are bound parameters;
// the name is stored as written (cut to 128 characters).
#include "UnModel.h"

#include <QString>

class TDiagns : public TObjModel {
public:
  explicit TDiagns(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TDiagns"; }

  int GetNewId() override;  // GEN_DS_ID
  void Clear() override;    // texts empty, flags false, level -1
  // The row whose DSUN_CD equals the code set by SetDSUnCd.
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;  // DS_DSP_UCH 0
  // The parent is never changed; DS_DSP_UCH is written unless
  // SetUpdateDspUch(false) keeps it as stored.
  void GetUpdateSql(QString& sql) override;
  bool DoLoad() override;

  // The enabled row whose DSUN_CD is the code set by SetDSUnCd, loaded.
  // Empty code: strict fails with "Не указан код диагноза", else true with
  // nothing loaded. Not found: Id -1 and the reference-book message. Strict
  // and the node has sub-rubrics: the user is asked whether to keep it.
  bool LoadByDSUnCd(bool strict);

  // The code written to DS_CD and looked up in DSUN_CD.
  void SetDSUnCd(const QString& value) { FDSCd = value; }
  void SetEnabled(bool value) { FEnabled = value; }
  void SetHeader(bool value) { FHeader = value; }
  void SetLevel(int value) { FLevel = short(value); }
  void SetName(const QString& value) { FName = value; }
  // The full code ("A00.1"); DSUN_CD is made from it.
  void SetFullCd(const QString& value) { FFullCd = value; }
  void SetDspUch(bool value) { FDspUch = value; }
  // The dotted code ("A00.1") and the joined name ("Холера: Холера 'Эль-Тор'");
  // empty ones are not written.
  void SetCdJoin(const QString& value) { FCdJoin = value; }
  void SetNameJoin(const QString& value) { FNameJoin = value; }
  // An option, not reset by Clear: false makes the update keep DS_DSP_UCH.
  void SetUpdateDspUch(bool value) { FUpdateDspUch = value; }

  const QString& DSCd() const { return FDSCd; }
  const QString& DSUnCd() const { return FDSUnCd; }
  const QString& Name() const { return FName; }
  const QString& FullCd() const { return FFullCd; }
  const QString& CdJoin() const { return FCdJoin; }
  const QString& NameJoin() const { return FNameJoin; }
  bool Enabled() const { return FEnabled; }
  bool Header() const { return FHeader; }
  bool DspUch() const { return FDspUch; }
  short Level() const { return FLevel; }

  static constexpr int cNameMaxLen = 128;
  static constexpr int cDSUnCdMaxLen = 7;
  static constexpr int cNameJoinMaxLen = 400;

private:
  // DSUN_CD as written: the full code without its point for levels 1 and 2
  // (a category's short code when no full code was set), Null for the other
  // levels; unassigned for a sub-category without a full code (an update
  // then keeps the stored value, an insert writes NULL).
  QVariant WrittenDSUnCd() const;
  void AddJoined(TSqlParams& values) const;

  QString FDSCd;
  QString FDSUnCd;
  QString FName;
  QString FFullCd;
  QString FCdJoin;
  QString FNameJoin;
  bool FEnabled = false;
  bool FHeader = false;
  bool FDspUch = false;
  bool FUpdateDspUch = true;
  short FLevel = -1;
};
