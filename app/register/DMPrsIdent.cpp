/*
 * Takes a row sent in an identification query and the row answered to it, and carries the answer's
 * identifier, names, birth date and policy into the patient's records. UpdatePrsIdntCodes and
 * UpdatePrsHist verify the query row and remember its ID_PAC; UpdatePrsPolicy uses that mark once
 * instead of verifying again, so it belongs directly after them for the same row. Writes run in
 * LockedWrite under an operation lock and a write transaction, and their outcome goes as text
 * lines into the caller's log. FSqlText follows the statement being run so that error messages can
 * quote it.
 */
#include "DMPrsIdent.h"
#include "OperationLock.h"

#include "AppHandlers.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Sql.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ObjPrsIdent.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QRegularExpression>
#include <optional>

namespace {
// A closed or empty data set reads as Null, so callers treat a missing row like a row of empty
// fields.
QVariant V(TDataSet* ds, const char* field) {
  if (!ds->Active() || ds->IsEmpty()) return VarNull();
  return ds->FieldByName(QLatin1String(field))->Value();
}
QString S(TDataSet* ds, const char* field) { return VarToStrNullEmpty(V(ds, field)); }
// A text of the protocol, Null when empty.
QVariant TextOrNull(TDataSet* ds, const char* field) {
  // Keeps an empty text from being stored or searched as '', which IS NULL would not find.
  const QString s = S(ds, field);
  return s.isEmpty() ? VarNull() : QVariant(s);
}
QString Up(const QString& s) { return s.trimmed().toUpper(); }

// "= :NAME" with the value bound, or "IS NULL".
QString EqParam(const QString& name, const QVariant& value, TSqlParams& params) {
  // In SQL "= NULL" is never true, hence the two forms. For DR with a date the result is "= :DR"
  // and the date joins params; for Null it is "IS NULL" and nothing is added. Text and list must
  // therefore always be used together.
  if (VarIsClear(value)) return QStringLiteral("IS NULL");
  params.emplace_back(name, value);
  return QStringLiteral("= :") + name;
}

QString ReplaceKnownErrors(const QString& text) {
  // Recognised by the English wording of the database error; a text that matches neither case
  // passes through unchanged.
  if (text.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY")) || text.contains(QLatin1String("Key violation")))
    return QStringLiteral("Нарушение защиты первичного или уникального ключа. "
                          "(Возможно есть записи с таким же ключем в этой таблице)");
  if (text.contains(QLatin1String("attempt to store duplicate value")))
    return QStringLiteral("Попытка записать дублируемое значение. (Возможно такая запись уже существует)");
  return text;
}

QString Line(const QString& idPac, const QString& text) { return QStringLiteral("ID_PAC=%1, %2").arg(idPac, text); }
QString OrNull(const QVariant& v) { return VarIsClear(v) ? QStringLiteral("NULL") : VarToStr(v); }
}  // namespace

TDtMdPrsIdent::TDtMdPrsIdent(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), Qry(new TDtMdQry(this, dtMdObj)), DtMdObj(dtMdObj) {}

// ---------------------------------------------------------------- small routines

QVariant TDtMdPrsIdent::ReadValue(const QString& sql, const TSqlParams& params) {
  // Set before the run, so that after a failure it names the statement that failed.
  FSqlText = sql;
  TIBSQL* q = DtMdObj->RunShared(sql, params, false);
  // Null stands both for no row and for a Null in the first column; callers cannot tell them
  // apart. The value is taken before the close because the statement object is shared.
  const QVariant v = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  return v;
}

void TDtMdPrsIdent::Exec(const QString& sql, const TSqlParams& params) {
  FSqlText = sql;
  try {
    DtMdObj->RunShared(sql, params, true)->Close();
  } catch (const std::exception& e) {
    // The error is raised again with the statement added, so the caller's transaction block is
    // left without a commit.
    throw Exception(FailedSqlText(ExceptionMessage(e), sql));
  }
}

// Called inside the same transaction as the change it records, so both are committed or neither.
// The key and the patient are the same number because the logged table is PERSON.
void TDtMdPrsIdent::LogChange(int prsCd) {
  Exec(QStringLiteral("EXECUTE PROCEDURE UPD_LOG_CHANGE ('PERSON', 'U', :KEY_ID, :PRS_ID)"),
       {{QStringLiteral("KEY_ID"), prsCd}, {QStringLiteral("PRS_ID"), prsCd}});
}

void TDtMdPrsIdent::LockedWrite(const std::function<void()>& body) {
  std::optional<TOperationLockHold> lock;
  // Taken only when the lock is not held already, and a refusal raises. It is declared before the
  // transaction scope, so C++ destroys the scope first and the lock is released only after the
  // transaction has ended.
  if (!FKindHeld) lock.emplace(DtMdObj->Database(), 'F', 0, QStringLiteral("TfrmPrsIdent"), TLockRefusal::kRaise);
  TWriteScope trans(DtMdObj->IBTrWrite());
  body();
  trans.Commit();
}

// Turns an exception from the lock, the body or the commit into false, FErrMsg and a log line, so
// the caller can go on with the next patient. With toAppHandler the error is also shown.
bool TDtMdPrsIdent::InWriteTransaction(const QString& idPac, QStringList& log, const std::function<void()>& body,
                                       bool toAppHandler) {
  try {
    LockedWrite(body);
    return true;
  } catch (const std::exception& e) {
    FErrMsg = ExceptionMessage(e);
    if (toAppHandler) AppHandleException(this, e);
    log << Line(idPac, FErrMsg);
    return false;
  }
}

// Finds the insurers with this code in the main region and those whose INSC_ID_DLG points at one
// of them. If insurer 5 has the code and insurer 8 refers to 5, the ids are 5 and 8. The ids flag
// only selects which column is returned.
QStringList TDtMdPrsIdent::InsurersOfSmo(const QString& smo, bool ids) {
  const QString col = ids ? QStringLiteral("INSC_CD") : QStringLiteral("INSC_CDE");
  const QString sql = QStringLiteral(
                          "SELECT DISTINCT InsCmp.%1 FROM INSCOMP InsCmp WHERE "
                          "(InsCmp.RGN_CD = :RGN1 AND InsCmp.INSC_CDE = :SMO1) OR InsCmp.INSC_ID_DLG IN "
                          "(SELECT Dlg.INSC_CD FROM INSCOMP Dlg WHERE Dlg.RGN_CD = :RGN2 AND Dlg.INSC_CDE = :SMO2)")
                          .arg(col);
  const QString rgn = gGlbVar ? gGlbVar->RgnCdMain : QString();
  FSqlText = sql;
  TIBSQL* q = DtMdObj->RunShared(sql,
                                 {{QStringLiteral("RGN1"), rgn}, {QStringLiteral("SMO1"), smo},
                                  {QStringLiteral("RGN2"), rgn}, {QStringLiteral("SMO2"), smo}},
                                 false);
  QStringList codes;
  for (; !q->Eof(); q->Next())
    if (!q->Fields(0).IsNull()) codes << q->Fields(0).AsString().trimmed();
  q->Close();
  return codes;
}

bool TDtMdPrsIdent::CheckQueryRow(TDataSet* qry, int& prsCd, QStringList& log) {
  const QString idPac = S(qry, "ID_PAC");
  // At most nine digits: 999999999 still fits an int, while a ten-digit number may not. Anything
  // else becomes -1 and is refused without a query.
  static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,9}$"));
  prsCd = decimal.match(idPac).hasMatch() ? idPac.toInt() : -1;
  if (prsCd < 0 || VarIsClear(ReadValue(QStringLiteral("SELECT PRS_CD FROM PERSON WHERE PRS_CD = :PRS_CD"),
                                        {{QStringLiteral("PRS_CD"), prsCd}}))) {
    log << Line(idPac, QStringLiteral("Пациент не найден в базе данных"));
    return false;
  }
  // The names and the birth date of the patient or of a representative he
  // was queried under.
  const QVariant n = ReadValue(
      QStringLiteral("SELECT COUNT(*) FROM PERSON Prs INNER JOIN PERSHIST PrsHist ON (PrsHist.PRS_ID = Prs.PRS_CD) "
                     "WHERE (Prs.PRS_CD = :PRS_CD1 OR Prs.PRS_CD IN "
                     "(SELECT PrsPar.PRS_CD_PAR FROM PERSPAR PrsPar WHERE PrsPar.PRS_CD = :PRS_CD2)) "
                     "AND PrsHist.PRS_SURNAME_UP = :FAM AND PrsHist.PRS_NAME_UP = :IM AND Prs.PRS_DT_BITH = :DR"),
      {{QStringLiteral("PRS_CD1"), prsCd},
       {QStringLiteral("PRS_CD2"), prsCd},
       {QStringLiteral("FAM"), Up(S(qry, "FAM"))},
       {QStringLiteral("IM"), Up(S(qry, "IM"))},
       {QStringLiteral("DR"), V(qry, "DR")}});
  if (VarToIntDef(n, 0) == 0) {
    log << Line(idPac, QStringLiteral("Данные запроса не совпадают с данными пациента"));
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- the patient of an answer

void TDtMdPrsIdent::FindPrsByAnswer(TDataSet* answ, QVariant& prsCd) {
  // Null is the answer for not found, for an incomplete row and for an error alike.
  prsCd = VarNull();
  const QString fam = S(answ, "FAM"), im = S(answ, "IM");
  try {
    const QStringList codes = InsurersOfSmo(S(answ, "SMO"), false);
    // Without a surname there is nothing to search by, and this ends silently; a missing sex below
    // gives a warning.
    if (VarIsClear(V(answ, "FAM"))) return;
    if (VarIsClear(V(answ, "W"))) {
      ShowWarningMsg(QStringLiteral("В файле ответа не указан пол пациента: Fam = '%1', Im = '%2'").arg(fam, im));
      return;
    }
    const QString ser = S(answ, "SPOLIS"), nmb = S(answ, "NPOLIS");
    // The statement and its parameters grow side by side: a condition that needs a value adds its
    // text and its entry together.
    TSqlParams params{{QStringLiteral("FAM"), Up(fam)}, {QStringLiteral("IM"), Up(im)}};
    QString sql = QStringLiteral(
        "SELECT FIRST 1 DISTINCT Prs.PRS_CD FROM PERSON Prs "
        "INNER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) PrsHist ON (1 = 1) "
        "INNER JOIN PERSINS PrsIns ON (PrsIns.PRS_CD = Prs.PRS_CD) "
        "LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD) "
        "WHERE UPPER(TRIM(PrsHist.PRS_SURNAME)) = :FAM AND UPPER(TRIM(PrsHist.PRS_NAME)) = :IM");
    if (VarIsClear(V(answ, "OT"))) {
      sql += QStringLiteral(" AND PrsHist.PRS_PATRONYMIC IS NULL");
    } else {
      sql += QStringLiteral(" AND UPPER(TRIM(PrsHist.PRS_PATRONYMIC)) = :OT");
      params.emplace_back(QStringLiteral("OT"), Up(S(answ, "OT")));
    }
    sql += QStringLiteral(" AND Prs.PRS_DT_BITH ") + EqParam(QStringLiteral("DR"), V(answ, "DR"), params);
    // "1" means male; any other value is searched as female. Null was turned away above.
    params.emplace_back(QStringLiteral("SEX"), S(answ, "W") == QLatin1String("1") ? QStringLiteral("М") : QStringLiteral("Ж"));
    sql += QStringLiteral(" AND PrsHist.PRS_SEX = :SEX");
    sql += QStringLiteral(" AND PrsIns.PLCYTP_ID ") + EqParam(QStringLiteral("VPOLIS"), V(answ, "VPOLIS"), params);
    // A series or number of "0000" counts as absent. SPOLIS "0000" with NPOLIS "123456" looks for
    // a policy without a series and with the number 123456.
    const bool noSer = ser.isEmpty() || ser == QLatin1String("0000");
    sql += QStringLiteral(" AND PrsIns.PRSINS_POLICY_SER ") +
           EqParam(QStringLiteral("SPOLIS"), noSer ? VarNull() : QVariant(ser), params);
    const bool noNmb = nmb.isEmpty() || nmb == QLatin1String("0000");
    sql += QStringLiteral(" AND PrsIns.PRSINS_POLICY_NMB ") +
           EqParam(QStringLiteral("NPOLIS"), noNmb ? VarNull() : QVariant(nmb), params);
    const QString list = CsvToQuotedListOrEmpty(codes.join(QStringLiteral(", ")));
    // An empty IN list would not be valid SQL, so without known insurers the search is for a
    // policy whose insurer has no code.
    sql += list.isEmpty() ? QStringLiteral(" AND InsCmp.INSC_CDE IS NULL")
                          : QStringLiteral(" AND InsCmp.INSC_CDE IN (%1)").arg(list);
    prsCd = ReadValue(sql, params);
  } catch (const std::exception& e) {
    // Cleared again so that a failure is not taken for a found patient. FSqlText is the insurer
    // lookup or the search, whichever was running.
    prsCd = VarNull();
    AppHandleException(this, Exception(QStringLiteral("Fam = '%1', Im = '%2', SQLText = '%3', %4")
                                           .arg(fam, im, FSqlText, ExceptionMessage(e))));
  }
}

// ---------------------------------------------------------------- identifier and answer code

bool TDtMdPrsIdent::UpdatePrsIdntCodes(TDataSet* qry, TDataSet* answ, QStringList& log) {
  int prsCd = -1;
  // Cleared before the check, so a refused row cannot leave the mark of an earlier patient for
  // UpdatePrsPolicy.
  FVerifiedIdPac.clear();
  if (!CheckQueryRow(qry, prsCd, log)) return false;
  FVerifiedIdPac = S(qry, "ID_PAC");
  const QVariant extnr = TextOrNull(answ, "EXTNR");
  // An answer without CODEREM is recorded as code 0.
  const int code = int(VarToIntDef(V(answ, "CODEREM"), 0));
  FSqlText = QStringLiteral("SELECT PRS_ID_TFOMS, PRS_IDNT_ERR_CD FROM PERSON WHERE PRS_CD = :PRS_CD");
  TIBSQL* q = DtMdObj->RunShared(FSqlText, {{QStringLiteral("PRS_CD"), prsCd}}, false);
  const QVariant tfoms = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
  const QVariant errCd = q->Eof() ? VarNull() : q->Fields(1).AsVariant();
  q->Close();
  // Skips the write when nothing would change: the identifiers are both Null or have the same
  // text, and the code is equal. A stored Null code is not the same as 0, so a first answer with
  // code 0 is still written.
  if (VarIsClear(tfoms) == VarIsClear(extnr) && VarToStr(tfoms) == VarToStr(extnr) && !VarIsClear(errCd) &&
      VarToIntDef(errCd, 0) == code)
    return true;
  const QString idPac = S(qry, "ID_PAC");
  const bool ok = InWriteTransaction(idPac, log, [&] {
    Exec(QStringLiteral("UPDATE PERSON SET PRS_ID_TFOMS = :TFOMS, PRS_IDNT_ERR_CD = :ERR_CD WHERE PRS_CD = :PRS_CD"),
         {{QStringLiteral("TFOMS"), extnr}, {QStringLiteral("ERR_CD"), code}, {QStringLiteral("PRS_CD"), prsCd}});
    LogChange(prsCd);
  });
  // Reported only after the commit succeeded; a failure has already been logged by
  // InWriteTransaction.
  if (ok)
    log << Line(idPac, QStringLiteral("Записаны идентификатор ТФОМС: %1, код ответа: %2").arg(OrNull(extnr)).arg(code));
  return ok;
}

// ---------------------------------------------------------------- names and birth date

bool TDtMdPrsIdent::UpdatePrsHist(TDataSet* qry, TDataSet* answ, QStringList& log) {
  int prsCd = -1;
  FVerifiedIdPac.clear();
  if (!CheckQueryRow(qry, prsCd, log)) return false;
  const QString idPac = S(qry, "ID_PAC");
  FVerifiedIdPac = idPac;
  auto failed = [&](const std::exception& e) {
    FErrMsg = ReplaceKnownErrors(ExceptionMessage(e));
    log << Line(idPac, FErrMsg);
  };
  // Works like InWriteTransaction but rewords duplicate-key errors for the log and does not show
  // them. Names and birth date each get their own call and so their own transaction.
  auto run = [&](const std::function<void()>& body) {
    try {
      LockedWrite(body);
      return true;
    } catch (const std::exception& e) {
      failed(e);
      return false;
    }
  };
  bool nameOk = true;
  const QString fam = S(answ, "FAM").trimmed(), im = S(answ, "IM").trimmed();
  // Compares the answer with what was sent, not with the database. Case and outer spaces do not
  // count, so such a difference alone adds no history row.
  const bool sameNames = Up(S(qry, "FAM")) == Up(fam) && Up(S(qry, "IM")) == Up(im) &&
                         Up(S(qry, "OT")) == Up(S(answ, "OT")) && S(qry, "W") == S(answ, "W");
  // A name is taken over only when surname and first name are both present. It becomes a new
  // history row dated today and the former names stay, which is why CheckQueryRow can still find
  // the patient by them.
  if (!fam.isEmpty() && !im.isEmpty() && !sameNames) {
    const QVariant ot = TextOrNull(answ, "OT");
    const QString sex = S(answ, "W") == QLatin1String("1") ? QStringLiteral("М") : QStringLiteral("Ж");
    nameOk = run([&] {
      Exec(QStringLiteral("INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, "
                          "PRS_DT_UPDATE) VALUES (NULL, :PRS_ID, :FAM, :IM, :OT, :SEX, :DT)"),
           {{QStringLiteral("PRS_ID"), prsCd},
            {QStringLiteral("FAM"), fam},
            {QStringLiteral("IM"), im},
            {QStringLiteral("OT"), ot},
            {QStringLiteral("SEX"), sex},
            {QStringLiteral("DT"), Today()}});
      LogChange(prsCd);
    });
    if (nameOk)
      log << Line(idPac, QStringLiteral("Добавлена запись ФИО: %1, пол: %2")
                             .arg(QStringList({fam, im, VarToStrNullEmpty(ot)}).join(QLatin1Char(' ')).trimmed(), sex));
  }
  // An answer without a birth date never changes the patient's.
  const QVariant dr = V(answ, "DR");
  if (VarIsClear(dr) || V(qry, "DR") == dr) return true;
  // A separate transaction: a name row committed above stays even when this update fails.
  const bool birthOk = run([&] {
    Exec(QStringLiteral("UPDATE PERSON SET PRS_DT_BITH = :DR WHERE PRS_CD = :PRS_CD"),
         {{QStringLiteral("DR"), dr}, {QStringLiteral("PRS_CD"), prsCd}});
    LogChange(prsCd);
  });
  if (birthOk) log << Line(idPac, QStringLiteral("Дата рождения изменена на %1").arg(DateToStr(dr.toDate())));
  return birthOk || nameOk;
}

// ---------------------------------------------------------------- the policy

bool TDtMdPrsIdent::UpdatePrsPolicy(TDataSet* qry, TDataSet* answ, QStringList& log) {
  const QString idPac = S(qry, "ID_PAC");
  int prsCd = -1;
  // The row was checked by its name step just before, which may have
  // changed the birth date it was checked against.
  const bool verified = !idPac.isEmpty() && FVerifiedIdPac == idPac;
  // The mark serves one call only, so a second policy step for the same row is checked in full.
  FVerifiedIdPac.clear();
  // Needs no format check, because the mark is set only after CheckQueryRow accepted this text as
  // a number.
  if (verified) prsCd = idPac.toInt();
  else if (!CheckQueryRow(qry, prsCd, log)) return false;
  const QString rgn = gGlbVar ? gGlbVar->RgnCdMain : QString();
  const int tppOms = gGlbVar ? gGlbVar->TppCdOms : 0;
  // Searches by code alone, without the region; where several insurers share a code, the order
  // makes the lowest INSC_CD the choice every time.
  auto inscOf = [&](const QString& smo) {
    return ReadValue(QStringLiteral("SELECT FIRST 1 INSC_CD FROM INSCOMP WHERE INSC_CDE = :SMO ORDER BY INSC_CD"),
                     {{QStringLiteral("SMO"), smo}});
  };
  // The answer's insurer and policy.
  const QString ansSmo = S(answ, "SMO").trimmed();
  const QVariant ansInsc = ansSmo.isEmpty() ? VarNull() : inscOf(ansSmo);
  QVariant ansType = VarNull(), ansSer = VarNull(), ansNmb = VarNull();
  if (!VarIsClear(ansInsc)) {
    ansType = V(answ, "VPOLIS");
    ansSer = TextOrNull(answ, "SPOLIS");
    ansNmb = TextOrNull(answ, "NPOLIS");
  }
  // The queried insurer and policy; none for the placeholder of a patient without policy.
  const QString qrySmo = S(qry, "SMO").trimmed();
  const bool noPolicy = PrsIdentIsNoPolicySmo(qrySmo, rgn);
  QVariant qryInsc = VarNull(), qryType = VarNull(), qrySer = VarNull(), qryNmb = VarNull();
  // For the placeholder, an empty code or an unknown insurer these values stay Null, and
  // policyWhere then turns type, series and number into IS NULL conditions.
  if (!noPolicy && !qrySmo.isEmpty()) {
    qryInsc = inscOf(qrySmo);
    if (!VarIsClear(qryInsc)) {
      qryType = V(qry, "VPOLIS");
      qrySer = TextOrNull(qry, "SPOLIS");
      qryNmb = TextOrNull(qry, "NPOLIS");
    }
  }
  // Checked before the question to the user and before any write, since both need the answer's
  // insurer.
  if (VarIsClear(ansInsc)) {
    log << Line(idPac, QStringLiteral("СМО ответа '%1' не найдена в справочнике страховых компаний").arg(ansSmo));
    return false;
  }
  // The tails on the queried policy of the patient's OMS policies.
  // The insurer condition is a tail on one insurer, or the given list.
  auto policyWhere = [&](const QVariant& insc, TSqlParams& params, const QString& inscList = QString()) {
    // Adds its values to the caller's list and returns the matching text. Type, series and number
    // are always those of the queried policy; only the insurer varies, and a non-empty inscList
    // takes precedence over insc.
    params.emplace_back(QStringLiteral("PRS_CD"), prsCd);
    params.emplace_back(QStringLiteral("TPP_CD"), tppOms);
    QString w = QStringLiteral(" WHERE PRS_CD = :PRS_CD AND TPP_CD = :TPP_CD AND INSC_CD ") +
                (inscList.isEmpty() ? EqParam(QStringLiteral("INSC_CD"), insc, params)
                                    : QStringLiteral("IN (%1)").arg(CsvToIdList(inscList)));
    w += QStringLiteral(" AND PLCYTP_ID ") + EqParam(QStringLiteral("QRY_TYPE"), qryType, params);
    w += QStringLiteral(" AND PRSINS_POLICY_SER ") + EqParam(QStringLiteral("QRY_SER"), qrySer, params);
    w += QStringLiteral(" AND PRSINS_POLICY_NMB ") + EqParam(QStringLiteral("QRY_NMB"), qryNmb, params);
    return w;
  };
  TSqlParams findParams;
  // Combines the answer's insurer with the queried type, series and number: the question is
  // whether the patient already has the queried policy with that insurer.
  const QString findSql = QStringLiteral("SELECT PRSINS_ID FROM PERSINS") + policyWhere(ansInsc, findParams);
  const bool found = !VarIsClear(ReadValue(findSql, findParams));
  // Decided anew for each patient, while FCreatePolicyForAll keeps an earlier Yes for the rest of
  // the group.
  FCreatePolicy = false;
  if (!found) {
    if (FCreatePolicyForAll) {
      FCreatePolicy = true;
    } else {
      FCreatePolicy = AskYesNo(QStringLiteral("Полис пациента %1, серия: %2, №: %3 для СМО: %4 не найден. "
                                              "Создать новый полис?")
                                   .arg(prsCd)
                                   .arg(SqlQuotedOrNull(qrySer), SqlQuotedOrNull(qryNmb), ansSmo));
      // Asked only after a Yes and only in group mode; a No is never extended to the following
      // patients.
      if (FCreatePolicy && FGroupMode && AskYesNo(QStringLiteral("Повторить выбранную операцию для всех однотипных случаев?")))
        FCreatePolicyForAll = true;
    }
  }
  if (FCreatePolicy) {
    return InWriteTransaction(idPac, log, [&] {
      // Under the patient's row lock, the answer's policy looked for again:
      // another operator's substitution of the same answer may have added it
      // since the look above.
      QVariant locked;
      if (RereadLocked(DtMdObj->IBTrWrite(), QStringLiteral("SELECT PRS_CD FROM PERSON WHERE PRS_CD = :P WITH LOCK"),
                       {{QStringLiteral("P"), prsCd}}, locked) == TRereadResult::kBusy)
        throw Exception(QStringLiteral("Данные пациента изменяются на другом рабочем месте. Повторите подстановку"));
      // Unlike the first look, this one uses the answer's own type, series and number, because
      // that is the policy about to be inserted.
      TSqlParams againParams{{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("TPP_CD"), tppOms},
                             {QStringLiteral("INSC_CD"), ansInsc}};
      const QString againSql =
          QStringLiteral("SELECT PRSINS_ID FROM PERSINS WHERE PRS_CD = :PRS_CD AND TPP_CD = :TPP_CD AND INSC_CD = :INSC_CD") +
          QStringLiteral(" AND PLCYTP_ID ") + EqParam(QStringLiteral("ANS_TYPE"), ansType, againParams) +
          QStringLiteral(" AND PRSINS_POLICY_SER ") + EqParam(QStringLiteral("ANS_SER"), ansSer, againParams) +
          QStringLiteral(" AND PRSINS_POLICY_NMB ") + EqParam(QStringLiteral("ANS_NMB"), ansNmb, againParams);
      FSqlText = againSql;
      // Passes true, as Exec does for the writes, where the first look passed false.
      TIBSQL* again = DtMdObj->RunShared(againSql, againParams, true);
      const bool added = !again->Eof();
      again->Close();
      if (added) {
        log << Line(idPac, QStringLiteral("Полис уже добавлен"));
        // Leaves the body normally: the transaction commits without a change and the method
        // returns true, so a repeated substitution is not a failure.
        return;
      }
      // By default the queried insurer's policy is closed; the predecessor replaces it below only
      // when its end date is known.
      QVariant endDate = VarNull(), closedInsc = qryInsc;
      if (!noPolicy && !qrySmo.isEmpty()) {
        // The insurer the queried one succeeds, and the day its policies ended.
        FSqlText = QStringLiteral("SELECT FIRST 1 Prd.INSC_CD, Prd.INSC_DT_END FROM INSCOMP Prd WHERE Prd.INSC_ID_DLG IN "
                                  "(SELECT InsCmp.INSC_CD FROM INSCOMP InsCmp WHERE InsCmp.INSC_CDE = :SMO) "
                                  "ORDER BY Prd.INSC_DT_END DESC NULLS LAST");
        TIBSQL* q = DtMdObj->RunShared(FSqlText, {{QStringLiteral("SMO"), qrySmo}}, false);
        if (!q->Eof()) {
          endDate = q->Fields(1).AsVariant();
          if (!VarIsClear(endDate)) closedInsc = q->Fields(0).AsVariant();
        }
        q->Close();
      }
      QDate begin;
      if (!VarIsClear(endDate)) {
        endDate = QVariant(endDate.toDate());
        // The new policy begins the day after the old one ends, without gap or overlap. A
        // predecessor that ended on 30 June gives a start on 1 July; without such a date, a DBEG
        // of 1 July closes the old policy on 30 June.
        begin = endDate.toDate().addDays(1);
      } else {
        const QVariant dbeg = V(answ, "DBEG");
        // Raised inside the body, so nothing is committed and the log gets this text.
        if (VarIsClear(dbeg)) throw Exception(QStringLiteral("В ответе не указана дата начала полиса (DBEG)"));
        begin = dbeg.toDate();
        endDate = QVariant(begin.addDays(-1));
      }
      TSqlParams params{{QStringLiteral("DT_END"), endDate}};
      // Exec takes the list by reference and so sees the entries policyWhere adds while the first
      // argument is built; a copy could be made too early. Matching no row is not an error: a
      // patient without an earlier policy just gets the new one.
      Exec(QStringLiteral("UPDATE PERSINS SET PRSINS_DT_END = :DT_END") + policyWhere(closedInsc, params), params);
      // The type is required for the insert. Raising here also leaves the closing of the old
      // policy uncommitted.
      if (VarIsClear(ansType)) throw Exception(QStringLiteral("В ответе не указан вид полиса (VPOLIS)"));
      // No end date is given, so the new policy starts as an open one.
      Exec(QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, "
                          "PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (NULL, :PRS_CD, :TPP_CD, :INSC_CD, :PLCYTP_ID, "
                          ":SER, :NMB, :DT_BEG)"),
           {{QStringLiteral("PRS_CD"), prsCd},
            {QStringLiteral("TPP_CD"), tppOms},
            {QStringLiteral("INSC_CD"), ansInsc},
            {QStringLiteral("PLCYTP_ID"), ansType},
            {QStringLiteral("SER"), ansSer},
            {QStringLiteral("NMB"), ansNmb},
            {QStringLiteral("DT_BEG"), begin}});
      LogChange(prsCd);
      log << Line(idPac, QStringLiteral("Добавлен полис серия: %1, №: %2 с %3 для СМО: %4")
                             .arg(OrNull(ansSer), OrNull(ansNmb), DateToStr(begin), ansSmo));
    }, true);
  }
  // The found policy, or the user said No: correct the queried policy.
  const QStringList ids = InsurersOfSmo(qrySmo, true);
  // Covers the queried insurer and those referring to it, such as "5, 8". When the main region has
  // no insurer with the code, the one found by code alone is used.
  const QString inscList = ids.isEmpty() ? (VarIsClear(qryInsc) ? QString() : VarToStr(qryInsc))
                                         : ids.join(QStringLiteral(", "));
  // With no insurer to search by there is nothing to correct; this is logged but does not count as
  // a failure.
  if (inscList.isEmpty()) {
    log << Line(idPac, QStringLiteral("Полис. Запрос на обновление не подготовлен!"));
    return true;
  }
  if (S(qry, "VPOLIS") == S(answ, "VPOLIS") && S(qry, "SPOLIS") == S(answ, "SPOLIS") &&
      S(qry, "NPOLIS") == S(answ, "NPOLIS") && qrySmo == ansSmo)
    return true;  // already as the fund has it
  // The update would overwrite the type with Null, so an answer without VPOLIS changes nothing.
  if (VarIsClear(ansType)) {
    log << Line(idPac, QStringLiteral("Полис. Запрос на обновление не подготовлен!"));
    return true;
  }
  // The new values are named PLCYTP_ID, SER and NMB, the old ones in policyWhere QRY_TYPE, QRY_SER
  // and QRY_NMB, so both sets fit in one statement without a clash.
  TSqlParams params{{QStringLiteral("PLCYTP_ID"), ansType}, {QStringLiteral("SER"), ansSer}, {QStringLiteral("NMB"), ansNmb}};
  // The Null insurer is ignored because the list is not empty here. The update corrects type,
  // series and number and leaves the policy's insurer as it is.
  const QString where = policyWhere(VarNull(), params, inscList);
  return InWriteTransaction(idPac, log, [&] {
    Exec(QStringLiteral("UPDATE PERSINS SET PLCYTP_ID = :PLCYTP_ID, PRSINS_POLICY_SER = :SER, PRSINS_POLICY_NMB = :NMB") +
             where,
         params);
    LogChange(prsCd);
    log << Line(idPac, QStringLiteral("Полис изменён: вид %1, серия: %2, №: %3")
                           .arg(OrNull(ansType), OrNull(ansSer), OrNull(ansNmb)));
  });
}
