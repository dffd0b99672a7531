#pragma once
// TAppProcObj: the application procedures object. Every window, data
// module and report that needs reference data in a pick list creates one
// with the program's TDtMdObj and keeps it while it lives. It owns one
// query on the read transaction and offers the list fillers, lookups, the
// patient search, user and right checks, filter descriptions, in-use
// checks and registry-account questions, each running one or a few
// statements on that query. Do not call another operation of the same
// instance while one still reads Query.
#include <QDate>
#include <QString>
#include <QVariant>

#include "StrList.h"

class TDtMdObj;
class TIBQuery;

class TAppProcObj : public TObject {
public:
  explicit TAppProcObj(TDtMdObj* dtMdObj);
  ~TAppProcObj() override;
  TAppProcObj(const TAppProcObj&) = delete;
  TAppProcObj& operator=(const TAppProcObj&) = delete;

  TIBQuery* Query() const { return FQuery; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  // Text of the last error of the operations that keep their error
  // instead of showing it.
  const QString& LastErrMsg() const { return FLastErrMsg; }

  // ---- list fillers --------------------------------------------------

  // ---- lookups, patient search, doctor lists, record templates --------

  // ---- oncology lists, special-case check, disease-character proposal -

  // ---- users, roles and rights ----------------------------------------
  // Whether the connection may perform privilege priv (one letter: "D"
  // delete, "U" update, "I" insert, "S" select...) on tableName: SYSDBA may
  // do anything; any other user only what is granted to the connection's
  // role itself. A refusal is shown as an information box; a database error
  // goes to LastErrMsg. Both give false.
  bool CheckTablePriv(const QString& tableName, const QString& priv);
  // Clears items and fills them with the database roles (TCdVar holding
  // the role name), after an empty item with a Null value when addEmpty.
  bool FillRoleLst(bool addEmpty, TStringList& items);
  // USER_ID of the connected user in USGRANT, -1 without a row; a database
  // error reaches the caller.
  int GetCurUserId();
  // USER_ID of the log-in name (compared exactly), -1 without a row or on a
  // database error (its text in LastErrMsg).
  int GetUserIdByName(const QString& userName);
  // End date of the user's latest power of attorney (the period that began
  // last), or Null: no user, no period, an open end, or an error (shown).
  void GetAttorneyDtEnd(const QString& userName, QVariant& dtEnd);
  // The connection's CURRENT_USER, empty without a row; errors reach the caller.
  void GetCurUserName(QString& userName);

  // ---- filter descriptions --------------------------------------------
  // The readable text of one report filter of the given kind: "Все" for the
  // id list "-1", "Нет" for an empty one, otherwise the codes and names of
  // the chosen entries (kind 7: "Не задано" for "-1" or the one kind found).
  // Kinds without a description give an empty text. An id that is not an
  // integer raises EConvertError; a database error reaches the caller.
  void GetFilterPrmDescr(quint8 kind, const QString& ids, QString& descr);

  // ---- record-in-use checks and patient-related lookups ----------------
  // Whether other records still refer to the record of the given kind and
  // key (kind 4: a QVariantList of appendix id and service id), with the
  // reason in msg. A failed search counts as in use, with its error text.
  // A Null key, or a kind without checks, gives false.
  bool CheckRecInUse(quint8 kind, const QVariant& key, QString& msg);
  // The patient's card numbers ("№: <prefix>.<number>.<suffix> (архив); ...").
  void GetPrsCrdDescr(int prsCd, QString& descr);
  // The patient's policy of that payment type valid on date, or Null.
  void GetPrsInsId(int prsCd, qint16 tppCd, QVariant& prsInsId, const QDate& date);
  // The text of a guarantee letter; false with errMsg on an error.
  bool GetPrsInsWDescr(int prsInsWId, QString& descr, QString& errMsg);
  // USL_CD_JOIN of a service, empty when it does not exist.
  void GetUslCdJoin(qint16 uslCd, QString& cdJoin);
  // Replaces the work-environment factor ids by the same ids with all their
  // ancestors, roots first.
  bool AddWrkEnvParents(TStringList& ids);
  // Whether the department has that care profile.
  bool IsPodrPrfMd(int podrId, qint16 prfMdId);
  // Whether an active oncology record exists for exactly one given owner
  // (the other two Null); any other combination gives false.
  bool ExistsPrsSlOnc(const QVariant& visUslId, const QVariant& prsSlId, const QVariant& prsCsId);
  // All insurers with their regions, after "Все" (-1) when addAll.
  bool FillInsCmpRgnLst(bool addAll, TStringList& items);
  // The series and number patterns of an identity-document kind.
  bool GetDcmPrsPattern(int dcmPrsId, QString& serPattern, QString& errMsg, QString& nmbPattern);
  // The code of the institution the patient is attached to on date: the
  // attachment record, else the active institution when the patient has a
  // district then; Null otherwise.
  bool GetPrsLpuCd(int prsId, QVariant& lpuCd, const QDate& date);

  // ---- registry accounts ----------------------------------------------
  // Number of distinct patients with closed cases in the registry rows of
  // the listed accounts ("12, 15"); false with LastErrMsg on an error.
  bool GetOssidAccPrsCnt(const QString& accIds, int& count);

protected:
  // Closes Query, sets its text to sql as one line and opens it.
  void OpenQuery(const QString& sql);

  TIBQuery* FQuery;
  TDtMdObj* FDtMdObj;
  QString FLastErrMsg;
};
