// TAppProcObj: whether a record may be deleted, and small patient-related
// lookups.
#include "AppProcObj.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

namespace {

// Runs short statements on the one FQuery of the object to tell whether a record is still referred
// to and to fetch single facts. For the first task CheckRecInUse picks a TSearch table by kind,
// FirstHit runs its searches in order through ExistsSql and InUseValue, and a hit becomes the
// message. Values are copied out and the query closed before the next statement, because all
// methods share it. Failures are reported in different ways: as "in use", through the
// application's handler, in an error text, or as an exception, so check each method before relying
// on its result.
const QString cCr = QStringLiteral("\r");
const QString cLineBreak = QStringLiteral("\r\n");

// "SELECT CASE WHEN EXISTS (<sub>) THEN 1 ELSE NULL END FROM RDB$DATABASE"
QString ExistsSql(const QString& sub) {
  // RDB$DATABASE holds exactly one row in Firebird, so the statement always returns one row: 1
  // when the inner search finds something, Null when it does not. InUseValue's Null therefore
  // means "no reference".
  return QStringLiteral("SELECT CASE WHEN EXISTS (%1) THEN 1 ELSE NULL END FROM RDB$DATABASE").arg(sub);
}

// A key as an integer literal; EConvertError when it is none.
QString KeyInt(const QVariant& key) { return SqlIntOrNull(key); }

// One search for references. Sub is placed inside EXISTS, so it matters whether it finds a row,
// not which column it selects. A %1 in Msg is the key when FirstHit fills it, but the line number
// for kind 13.
struct TSearch {
  const char* Sub;  // %1: the key (kind 4: %1 appendix, %2 service)
  const char* Msg;
};

// The order decides which message the user sees, since the search stops at the first hit. Annexes
// serve only as a link to services, cases, courses and payments: a contract whose annexes have
// none of these gives no hit here.
const TSearch cContract[] = {
    {"SELECT CNTRCT_ID FROM CONTRACT WHERE (CNTRCT_ID_PAR = %1)", "Для договора существует подчиненный договор!"},
    {"SELECT VISUSL_ID FROM VISITUSL WHERE CNTRCTANNX_ID IN (SELECT CNTRCTANNX_ID FROM CONTRACTANNX WHERE CNTRCT_ID = %1)",
     "Для договора существуют оказанная услуга! (см. форму 'Посещение')"},
    {"SELECT PRSSL_ID FROM PERSSLUCH WHERE CNTRCTANNX_ID IN (SELECT CNTRCTANNX_ID FROM CONTRACTANNX WHERE CNTRCT_ID = %1)",
     "Для договора существует ЗС! (см. форму 'Законченный случай лечения')"},
    {"SELECT PRSCS_CD FROM PERSCURS WHERE CNTRCTANNX_ID IN (SELECT CNTRCTANNX_ID FROM CONTRACTANNX WHERE CNTRCT_ID = %1)",
     "Для договора существует курс лечения! (см. форму 'Курс лечения')"},
    {"SELECT CNTRCTPY_ID FROM CONTRACTPAY WHERE CNTRCTANNX_ID IN (SELECT CNTRCTANNX_ID FROM CONTRACTANNX WHERE CNTRCT_ID = "
     "%1)",
     "Для приложения к договору введена оплата! Удалите сначала записи об оплате."}};

// The dependents are found directly by the annex id here. Unlike the contract table, this one also
// counts the annex's own items in CONTRACTITM as a reference.
const TSearch cAnnx[] = {
    {"SELECT VISUSL_ID FROM VISITUSL WHERE (CNTRCTANNX_ID = %1)",
     "Для приложения существуют оказанная услуга! (см. форму 'Посещение')"},
    {"SELECT PRSSL_ID FROM PERSSLUCH WHERE (CNTRCTANNX_ID = %1)",
     "Для приложения существует ЗС! (см. форму 'Законченный случай лечения')"},
    {"SELECT PRSCS_CD FROM PERSCURS WHERE (CNTRCTANNX_ID = %1)",
     "Для приложения существует курс лечения! (см. форму 'Курс лечения')"},
    {"SELECT CNTRCTANNX_ID FROM CONTRACTITM WHERE (CNTRCTANNX_ID = %1)", "Для приложения существует состав!"},
    {"SELECT CNTRCTPY_ID FROM CONTRACTPAY WHERE (CNTRCTANNX_ID = %1)", "Для приложения существует оплата!"}};

// Both parts of the key must match, so another service of the same annex does not block the item.
// The service is held under a different column name in each table.
const TSearch cCntrctItm[] = {
    {"SELECT PRSCS_CD FROM PERSCURS WHERE (CNTRCTANNX_ID = %1) AND (USL_ID_DAY = %2)",
     "Для элемента договора существует услуга в курсе лечения! (см. форму 'Курс лечения')"},
    {"SELECT PRSCSOP_ID FROM PERSCURSOPER WHERE (CNTRCTANNX_ID = %1) AND (USL_ID = %2)",
     "Для элемента договора существует операция в курсе лечения! (см. форму 'Курс лечения')"},
    {"SELECT VISUSL_ID FROM VISITUSL WHERE (CNTRCTANNX_ID = %1) AND (USL_CD = %2)",
     "Для элемента договора существует услуга! (см. форму 'Посещение')"}};

// Only diagnoses that are tied to a service count; a diagnosis of the same record with a Null
// VISUSL_ID does not block it.
const TSearch cEpmr[] = {{"SELECT VISDS_ID FROM VISITDS WHERE (EPMR_ID = %1) AND (VISUSL_ID IS NOT NULL)",
                          "Диагноз ЭПМЗ \"привязан\" к услуге! (см. форму 'Посещение')"}};

// Kind 13: every table that names a specialty; each hit is one numbered line.
const TSearch cMdSpc[] = {
    {"SELECT MDSPC_ID FROM DOCTSPEC WHERE (MDSPC_ID = %1)",
     "%1. Для текущей записи существует зависимая запись в справочнике 'Врач' (DOCTSPEC)."},
    {"SELECT MDSPC_ID FROM DSERR WHERE (MDSPC_ID = %1)",
     "%1. Для текущей записи существует зависимая запись в справочнике 'Ошибочный диагноз' (DSERR)."},
    {"SELECT MDSPC_ID FROM EXTRANOTIF WHERE (MDSPC_ID = %1)",
     "%1. Для текущей записи существует зависимая запись в экстренном извещении (EXTRANOTIF)."},
    {"SELECT MDSPC_ID FROM HOSPSHEETITM WHERE (MDSPC_ID = %1)",
     "%1. Для текущей записи существует зависимая запись в составе листка нетрудоспособности (HOSPSHEETITM)."},
    {"SELECT MDSPC_ID FROM MEDHLPTPMDSPC WHERE (MDSPC_ID = %1)",
     "%1. Для текущей записи существует зависимая запись в справочнике 'Медицинская специальность для вида медпомощи' "
     "(MEDHLPTPMDSPC)."},
    {"SELECT MDSPC_ID FROM MEDSPECEPMRTP WHERE (MDSPC_ID = %1)",
     "%1. Для текущей записи существует зависимая запись в справочнике 'Шаблон ЭПМЗ для специальности' (MEDSPECEPMRTP)."},
    {"SELECT MDSPC_ID FROM MEDSPECOPER WHERE (MDSPC_ID = %1)",
     "%1. Для текущей записи существует зависимая запись в справочнике 'Медицинская услуга' для специальности "
     "(MEDSPECOPER)."},
    {"SELECT MDSPC_ID FROM PERSSLDIR WHERE (MDSPC_ID = %1)",
     "%1. Для текущей записи существует зависимая запись в направлении на обследование (PERSSLDIR)."},
    {"SELECT MDSPC_ID FROM TIMESEGM WHERE (MDSPC_ID = %1)",
     "%1. Для текущей записи существует зависимая запись в расписании врача (TIMESEGM)."},
    {"SELECT MDSPC_ID FROM USLMEDSPEC WHERE (MDSPC_ID = %1)",
     "%1. Для текущей записи существует зависимая запись в справочнике 'Услуга' (USLMEDSPEC)."}};

// The payment search names %1 twice, and one arg call replaces both, so a contract counts whether
// the key stands in PRS_ID or in PRS_ID_PAR. Two of the messages show the key; the payment message
// has no placeholder.
const TSearch cPrs[] = {
    {"SELECT PRS_CD FROM PERSPAR WHERE (PRS_CD_PAR = %1)",
     "Удаление невозможно. Существует запись в родственных отношениях для пациента с кодом: %1!"},
    {"SELECT CNTRCTPY_ID FROM CONTRACTPAY WHERE CNTRCTANNX_ID IN (SELECT A.CNTRCTANNX_ID FROM CONTRACTANNX A INNER JOIN "
     "CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) WHERE (C.PRS_ID = %1) OR (C.PRS_ID_PAR = %1))",
     "Удаление невозможно. Существует запись о платеже по договору на ПМУ! (см. форму 'Договор')"},
    {"SELECT VISMD_CD FROM VISITMED WHERE (PRS_CD = %1)",
     "Удаление невозможно. Существует запись в посещениях для пациента с кодом: %1!"}};

// The first search looks in the record's own table, for rows that name it as their parent.
const TSearch cPodr[] = {
    {"SELECT PODR_ID FROM PODR WHERE (PODR_ID_PAR = %1)", "Для текущей записи существуют дочерние записи (Таблица: PODR)."},
    {"SELECT UCH_CD FROM UCH WHERE (PODR_ID = %1)",
     "Для текущей записи существует зависимая запись в справочнике 'Участок' (Таблица: UCH)."},
    {"SELECT PRS_CD FROM PERSCRD WHERE (PODR_ID = %1)",
     "Для текущей записи существует карточка пациента (Таблица: PERSCRD)."}};

// An array even for a single search, because FirstHit takes its length from the array type.
const TSearch cRqstp[] = {{"SELECT PRSSL_ID FROM PERSSLUCH WHERE (RQSTP_ID = %1)",
                           "Для текущей записи существует зависимая запись в таблице ЗС (PERSSLUCH)."}};

}  // namespace

// The first column of the first row of sql (Null without a row). A failure
// is shown through the application's exception handler and raised again:
// an in-use check must never read a failed search as "not found".
static QVariant InUseValue(TIBQuery* q, const QString& sql) {
  try {
    // The query is shared, so a result left open by an earlier call is dropped before the new text
    // is set.
    q->Close();
    q->SetSQL(sql);
    q->Open();
    // The value is copied while the row is still open. No row and a Null column both come back as
    // Null, which lets callers use statements of either form.
    const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
    q->Close();
    return v;
  } catch (const Exception& e) {
    q->Close();
    AppHandleException(q, e);
    // The exception must go on after being shown: CheckRecInUse turns it into "in use". Returning
    // Null here would let a record with references be deleted.
    throw;
  }
}

// Runs the searches in order; the first hit gives its message (with arg in
// place of %1 when the message has one).
template <size_t N>
static bool FirstHit(TIBQuery* q, const TSearch (&searches)[N], const QString& a1, const QString& a2, QString& msg) {
  for (const TSearch& s : searches) {
    QString sub = QString::fromUtf8(s.Sub).arg(a1);
    // Kinds with a single key pass an empty a2, and their searches have no %2. The test avoids an
    // arg call without a placeholder, for which Qt prints a warning.
    if (sub.contains(QLatin1String("%2"))) sub = sub.arg(a2);
    if (VarIsNull(InUseValue(q, ExistsSql(sub)))) continue;
    msg = QString::fromUtf8(s.Msg);
    // With key 15, the message for a patient's visits ends in "15!"; messages without a
    // placeholder are left as they are.
    if (msg.contains(QLatin1String("%1"))) msg = msg.arg(a1);
    return true;
  }
  return false;
}

// True means "do not delete", with the reason in msg; this covers both a reference found and a
// check that failed. False means that no search hit, that the key is empty, or that the kind is
// not handled, so a new kind needs its own case before its answer says anything.
bool TAppProcObj::CheckRecInUse(quint8 kind, const QVariant& key, QString& msg) {
  msg.clear();
  try {
    // A record without a key cannot be referred to yet, so no statement is run.
    if (VarIsClear(key)) return false;
    if (kind == 4) {
      // Kind 4 needs a list of exactly two values. Any other shape raises here and is caught
      // below, so the caller gets true with this text.
      if (key.typeId() != QMetaType::QVariantList || key.toList().size() != 2)
        throw Exception(QStringLiteral("Количество полей не соотвествует составному ключу!"));
      const QVariantList k = key.toList();
      // With half of the key missing, no reference can be matched.
      if (VarIsClear(k[0]) || VarIsClear(k[1])) return false;
      return FirstHit(FQuery, cCntrctItm, KeyInt(k[0]), KeyInt(k[1]), msg);
    }
    // Must come after kind 4, whose list is no integer. A key that cannot be converted raises
    // before the switch, so it yields true for any kind, handled or not.
    const QString id = KeyInt(key);
    switch (kind) {
      case 1:
        // This statement puts EXISTS in the WHERE clause, so no reference means no row rather than
        // a Null; InUseValue returns Null for both.
        if (VarIsNull(InUseValue(FQuery, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT CFDFTR_ID FROM "
                                                        "PERSCURSCFDFTR WHERE (CFDFTR_ID = %1))")
                                             .arg(id))))
          return false;
        msg = QStringLiteral("Текущая запись уже используется!");
        return true;
      case 2: return FirstHit(FQuery, cContract, id, QString(), msg);
      case 3: return FirstHit(FQuery, cAnnx, id, QString(), msg);
      case 5: return FirstHit(FQuery, cEpmr, id, QString(), msg);
      case 13: {
        // Unlike the other kinds, this one does not stop at the first hit: the user gets all
        // references in one message.
        int hits = 0;
        for (const TSearch& s : cMdSpc) {
          if (VarIsNull(InUseValue(FQuery, ExistsSql(QString::fromUtf8(s.Sub).arg(id))))) continue;
          // The number counts hits, not searches: references in DOCTSPEC and TIMESEGM alone are
          // numbered 1 and 2. Each line ends with a line break, the last one too.
          msg += QString::fromUtf8(s.Msg).arg(++hits) + cLineBreak;
        }
        return hits > 0;
      }
      case 18: return FirstHit(FQuery, cPrs, id, QString(), msg);
      case 26: {
        // The value itself is needed for the message, so the search is not wrapped in EXISTS. Only
        // the first row is used, so one period is named even when there are several.
        const QVariant hd =
            InUseValue(FQuery, QStringLiteral("SELECT OSSIDHD_ID FROM REESTR WHERE (PRSINS_ID = %1)").arg(id));
        if (VarIsNull(hd)) return false;
        // The period is the id divided by 100 with two decimals: 202403 gives "2024.03", and
        // 202410 keeps its zero as "2024.10".
        msg = QStringLiteral("Удаление невозможно!%1Существует запись в реестре оказанных услуг за период: %2!")
                  .arg(cCr, QString::number(VarToIntDef(hd, 0) / 100.0, 'f', 2));
        return true;
      }
      case 32: return FirstHit(FQuery, cPodr, id, QString(), msg);
      case 37: {
        const qint64 items = VarToIntDef(
            InUseValue(FQuery, QStringLiteral("SELECT COUNT(*) FROM REQUESTITM WHERE (RQST_ID = %1)").arg(id)), 0);
        const qint64 cases = VarToIntDef(
            InUseValue(FQuery, QStringLiteral("SELECT COUNT(*) FROM PERSSLUCH WHERE (RQST_ID = %1)").arg(id)), 0);
        // Either count alone is enough to block the deletion.
        if (items < 1 && cases < 1) return false;
        const QString l1 = items ? QStringLiteral("Заявка содержит в составе составе %1 записей.").arg(items) : QString();
        const QString l2 = cases ? QStringLiteral("Заявка содержит в списке %1 записей.").arg(cases) : QString();
        // The separators stay even when one part is empty: with 0 items and 4 cases the message
        // begins with an empty line.
        msg = l1 + cCr + l2 + cCr + QStringLiteral("Удаление невозможно!");
        return true;
      }
      case 38: return FirstHit(FQuery, cRqstp, id, QString(), msg);
      default: return false;
    }
  } catch (const std::exception& e) {
    // Replaces whatever was collected so far, such as the lines of kind 13, by the error text.
    msg = ExceptionMessage(e);
    // An unfinished check counts as a reference, so a failed statement blocks the deletion.
    return true;
  }
}

void TAppProcObj::GetPrsCrdDescr(int prsCd, QString& descr) {
  descr.clear();
  try {
    OpenQuery(QStringLiteral("SELECT PrsCrd.PRSCRD_NMB, PrsCrd.PRSCRD_SUFF_CD, PrsCrd.PRSCRD_IN_ARCHIVE, P.PODR_CRD_PREF "
                             "FROM PERSCRD PrsCrd INNER JOIN PODR P ON (P.PODR_ID = PrsCrd.PODR_ID) WHERE PrsCrd.PRS_CD = "
                             "%1 ORDER BY P.PODR_CD_JOIN")
                  .arg(prsCd));
    for (; !FQuery->Eof(); FQuery->Next()) {
      TField* pref = FQuery->Field(3);
      TField* suff = FQuery->Field(1);
      // The dots appear only beside a prefix or suffix that is not Null. Prefix A, number 120,
      // suffix 2 and archive flag 1 give "№: A.120.2 (архив); "; number 120 alone gives "№: 120;
      // ".
      descr += QStringLiteral("№: %1%2%3%4%5%6; ")
                   .arg(pref->AsString(), pref->IsNull() ? QString() : QStringLiteral("."), FQuery->Field(0)->AsString(),
                        suff->IsNull() ? QString() : QStringLiteral("."), suff->AsString(),
                        FQuery->Field(2)->AsInteger() == 1 ? QStringLiteral(" (архив)") : QString());
    }
    FQuery->Close();
    // Removes the separator of the last card; on an empty text, for a patient without cards, chop
    // does nothing.
    descr.chop(2);
  } catch (const Exception& e) {
    FQuery->Close();
    // Cards read before the failure are dropped, so the caller never gets a partial list.
    descr.clear();
    AppHandleException(nullptr, e);
  }
}

// The validity condition of a dated row on the date (prefix: the table's
// column prefix with its alias, "PRSINS").
static QString InUseValidOn(const QString& prefix, const QDate& date) {
  const QString d = DateToStr(date);
  // Both bounds are inclusive. The second half is needed for rows without an end date: BETWEEN
  // with a Null bound is not true in SQL, so the first half alone would miss them. A row from
  // 01.01.2024 with no end is valid on 05.03.2024 through the second half.
  return QStringLiteral("(('%1' BETWEEN %2_DT_BEG AND %2_DT_END) OR ((%2_DT_BEG <= '%1') AND (%2_DT_END IS NULL)))")
      .arg(d, prefix);
}

void TAppProcObj::GetPrsInsId(int prsCd, qint16 tppCd, QVariant& prsInsId, const QDate& date) {
  const QVariant v = QryGetValue(FQuery,
                                 QStringLiteral("SELECT PRSINS_ID FROM PERSINS WHERE (PRS_CD = %1) AND (TPP_CD = %2) AND %3")
                                     .arg(prsCd)
                                     .arg(tppCd)
                                     .arg(InUseValidOn(QStringLiteral("PRSINS"), date)),
                                 0);
  // An empty variant is turned into Null, so the caller has one form of "nothing found" to test
  // for.
  prsInsId = VarIsEmpty(v) ? VarNull() : v;
}

// True means that the statement ran, not that the record exists: an unknown id gives true with an
// empty descr.
bool TAppProcObj::GetPrsInsWDescr(int prsInsWId, QString& descr, QString& errMsg) {
  descr.clear();
  errMsg.clear();
  try {
    // The outer joins keep the record when its insurance or company is missing; inner joins would
    // make it look as if it did not exist.
    OpenQuery(QStringLiteral("SELECT PrsInsW.PRSINSW_DT_BEG, PrsInsW.PRSINSW_NMB, InsCmp.INSC_CDE, InsCmp.INSC_NAME FROM "
                             "PERSINSWARR PrsInsW LEFT OUTER JOIN PERSINS PrsIns ON (PrsIns.PRSINS_ID = PrsInsW.PRSINS_ID) "
                             "LEFT OUTER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD) WHERE PrsInsW.PRSINSW_ID = "
                             "%1")
                  .arg(prsInsWId));
    if (!FQuery->IsEmpty())
      descr = QStringLiteral("Дата: %1 №: %2, СМО: %3, %4")
                  .arg(VarToStr(FQuery->Field(0)->Value()), FQuery->Field(1)->AsString(), FQuery->Field(2)->AsString(),
                       FQuery->Field(3)->AsString());
    FQuery->Close();
    return true;
  } catch (const Exception& e) {
    FQuery->Close();
    errMsg = e.Message();
    return false;
  }
}

// Nothing is caught here, so a failed statement reaches the caller as an exception. An unknown
// code gives an empty text.
void TAppProcObj::GetUslCdJoin(int uslCd, QString& cdJoin) {
  OpenQuery(QStringLiteral("SELECT USL_CD_JOIN FROM USL WHERE USL_CD = %1").arg(uslCd));
  cdJoin = FQuery->IsEmpty() ? QString() : FQuery->Field(0)->AsString();
  FQuery->Close();
}

// Replaces the list by the given ids and all their ancestors, ordered by level. If 7 has parent 3,
// 3 has parent 1, and their levels are 3, 2 and 1, the list "7" becomes 1, 3, 7. Ids that are not
// in WORKENV drop out, because the list is refilled from the result.
bool TAppProcObj::AddWrkEnvParents(TStringList& ids) {
  try {
    // An empty list would write "IN ()", which is not valid SQL.
    if (ids.Count() == 0) return true;
    // The text must be built before the list is cleared. A failure in this line leaves the list
    // untouched, while a later one leaves it empty or partly filled.
    const QString idList = CsvToIdList(StringsToText(ids, QLatin1Char(',')));
    ids.Clear();
    // The level is selected as well: a DISTINCT query is ordered by its own columns.
    OpenQuery(QStringLiteral("WITH RECURSIVE GET_PARENT AS (SELECT WRKENV_ID, WRKENV_ID_PAR, WRKENV_LEV FROM WORKENV WHERE "
                             "(WRKENV_ID IN (%1)) UNION ALL SELECT D2.WRKENV_ID, D2.WRKENV_ID_PAR, D2.WRKENV_LEV FROM WORKENV "
                             "D2 JOIN GET_PARENT D1 ON (D1.WRKENV_ID_PAR = D2.WRKENV_ID)) SELECT DISTINCT D3.WRKENV_ID, D3.WRKENV_LEV "
                             "FROM GET_PARENT D3 ORDER BY D3.WRKENV_LEV")
                  .arg(idList));
    for (; !FQuery->Eof(); FQuery->Next()) {
      const QString id = FQuery->Field(0)->AsString();
      // DISTINCT already folds a parent reached from several children; this test also keeps an id
      // from being added to the list twice.
      if (ids.IndexOf(id) < 0) ids.Add(id);
    }
    FQuery->Close();
    return true;
  } catch (const Exception& e) {
    FQuery->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

// False also stands for a failed statement, which is shown through the handler, so the result
// alone does not prove that the link is absent.
bool TAppProcObj::IsPodrPrfMd(int podrId, int prfMdId) {
  try {
    OpenQuery(QStringLiteral("SELECT PRFMD_ID FROM PODRPRFMED WHERE (PODR_ID = %1) AND (PRFMD_ID = %2)").arg(podrId).arg(prfMdId));
    const bool has = !FQuery->IsEmpty() && !FQuery->Field(0)->IsNull();
    FQuery->Close();
    return has;
  } catch (const Exception& e) {
    FQuery->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

// Exactly one of the three keys must be given; none or several give false without running a
// statement. Since false also stands for a failure, FLastErrMsg is cleared first, and text in it
// afterwards marks the failure.
bool TAppProcObj::ExistsPrsSlOnc(const QVariant& visUslId, const QVariant& prsSlId, const QVariant& prsCsId) {
  FLastErrMsg.clear();
  try {
    const bool v = !VarIsClear(visUslId), s = !VarIsClear(prsSlId), c = !VarIsClear(prsCsId);
    QString cond;
    if (v && !s && !c)
      cond = QStringLiteral("(VISUSL_ID = %1) AND (PRSSL_ID IS NULL) AND (PRSCS_ID IS NULL)").arg(KeyInt(visUslId));
    else if (!v && s && !c)
      cond = QStringLiteral("(VISUSL_ID IS NULL) AND (PRSSL_ID = %1) AND (PRSCS_ID IS NULL)").arg(KeyInt(prsSlId));
    else if (!v && !s && c)
      cond = QStringLiteral("(VISUSL_ID IS NULL) AND (PRSSL_ID IS NULL) AND (PRSCS_ID = %1)").arg(KeyInt(prsCsId));
    else
      return false;
    // The condition requires the other two columns to be Null, so a row tied to more than one
    // owner is not found. Rows with PRSSLONC_SUSP other than 0 do not count.
    OpenQuery(QStringLiteral("SELECT PRSSLONC_ID FROM PERSSLONC WHERE %1 AND (PRSSLONC_SUSP = 0)").arg(cond));
    const bool exists = !FQuery->IsEmpty();
    FQuery->Close();
    return exists;
  } catch (const Exception& e) {
    FQuery->Close();
    FLastErrMsg = e.Message();
    return false;
  }
}

bool TAppProcObj::FillInsCmpRgnLst(bool addAll, TStringList& items) {
  try {
    items.Clear();
    // The value -1 marks the leading item; GetFilterPrmDescr reads "-1" as "all" in the same way
    // for its list kinds.
    if (addAll) items.AddObject(QStringLiteral("Все"), new TCdVar(-1));
    OpenQuery(QStringLiteral("SELECT INSC_CD, RGN_CD, INSC_CDE, INSC_NAME FROM INSCOMP ORDER BY RGN_CD, INSC_CDE"));
    for (; !FQuery->Eof(); FQuery->Next())
      items.AddObject(QStringLiteral("%1: %2, %3")
                          .arg(FQuery->Field(1)->AsString(), FQuery->Field(2)->AsString(), FQuery->Field(3)->AsString()),
                      new TCdVar(FQuery->Field(0)->AsInteger()));
    FQuery->Close();
    return true;
  } catch (const Exception& e) {
    FQuery->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

// Mind the order of the arguments: errMsg stands between the two patterns, and all three are
// QString references, so a swapped call still compiles. True with empty patterns can also mean
// that the document kind was not found.
bool TAppProcObj::GetDcmPrsPattern(int dcmPrsId, QString& serPattern, QString& errMsg, QString& nmbPattern) {
  serPattern.clear();
  errMsg.clear();
  nmbPattern.clear();
  try {
    OpenQuery(QStringLiteral("SELECT DCMPRS_PATTERN_SER, DCMPRS_PATTERN_NMB FROM DOCUMPERS WHERE DCMPRS_ID = %1").arg(dcmPrsId));
    if (!FQuery->IsEmpty()) {
      serPattern = FQuery->Field(0)->AsString();
      nmbPattern = FQuery->Field(1)->AsString();
    }
    FQuery->Close();
    return true;
  } catch (const Exception& e) {
    FQuery->Close();
    errMsg = e.Message();
    return false;
  }
}

namespace {
// Opens the statement on query; raises "Error: %s, SQL: %s" when it fails.
void OpenChecked(TIBQuery* query, const QString& sql) {
  QString err;
  // QryOpenSql reports a failure by its result. The lambdas below return nothing, so an exception
  // is their way to stop and hand the error to KeepError.
  if (!QryOpenSql(query, sql, err)) throw Exception(err);
}
}  // namespace

// Looks first for an attachment valid on the date and takes its code. Without one, a valid PERSUCH
// row means that the code from the global settings applies. If neither exists, lpuCd stays Null
// and that is not an error.
bool TAppProcObj::GetPrsLpuCd(int prsId, QVariant& lpuCd, const QDate& date) {
  lpuCd = VarNull();
  return KeepError([&] {
    OpenChecked(FQuery, QStringLiteral("SELECT L.LPU_CD FROM PERSLPU PrsLPU INNER JOIN LPU L ON (L.LPU_ID = PrsLPU.LPU_ID) "
                             "WHERE (PrsLPU.PRS_ID = %1) AND %2")
                  .arg(prsId)
                  .arg(InUseValidOn(QStringLiteral("PrsLPU.PRSLPU"), date)));
    if (!FQuery->IsEmpty()) lpuCd = FQuery->Field(0)->Value();
    FQuery->Close();
    // Leaves the lambda, not the method. An attachment whose code is Null does not end the search
    // and goes on to the second step.
    if (!VarIsNull(lpuCd)) return;
    OpenChecked(FQuery, QStringLiteral("SELECT PRSUCH_ID FROM PERSUCH WHERE (PRS_CD = %1) AND %2")
                  .arg(prsId)
                  .arg(InUseValidOn(QStringLiteral("PRSUCH"), date)));
    const bool hasUch = !FQuery->IsEmpty();
    FQuery->Close();
    // The PERSUCH row only proves the link; the code itself comes from the settings of this
    // installation.
    if (hasUch) lpuCd = GlbVarGet(FDtMdObj)->LpuCd;
  });
}

bool TAppProcObj::GetChildUslUet(int visUslId, double& uet) {
  uet = 0;
  return KeepError([&] {
    OpenChecked(FQuery, QStringLiteral("SELECT VISUSL_UET_CNT, VISUSL_UET_QTTY FROM VISITUSL WHERE VISUSL_ID_PAR = %1").arg(visUslId));
    // Each product is rounded to two decimals before it is added, so the total equals the sum of
    // the rounded rows: three rows of 0.333 give 0.99, while rounding the sum would give 1.00.
    // Only direct children are read, and without any the result is 0.
    for (; !FQuery->Eof(); FQuery->Next())
      uet += RoundHalfAway(FQuery->Field(0)->AsFloat() * FQuery->Field(1)->AsFloat(), 2);
    FQuery->Close();
  });
}

// Takes the latest end date among the course, its direct children and its parent. If 10 is the
// parent of 11 and 12, asking for 10 looks at all three, while asking for 11 looks at 10 and 11
// but not at 12.
bool TAppProcObj::GetPrsCsDtEnd(int prsCsCd, QVariant& dtEnd) {
  dtEnd = VarNull();
  return KeepError([&] {
    OpenChecked(FQuery, QStringLiteral("SELECT C.PRSCS_DT_END FROM PERSCURS C WHERE (C.PRSCS_CD = %1) OR (C.PRSCS_ID_PAR = %1) OR "
                             "(C.PRSCS_CD = (SELECT P.PRSCS_ID_PAR FROM PERSCURS P WHERE P.PRSCS_CD = %1)) "
                             "ORDER BY C.PRSCS_DT_END DESC NULLS LAST")
                  .arg(prsCsCd));
    // The first row holds the latest date because of the descending order. NULLS LAST keeps
    // courses without an end from coming first, so the result is Null only when none of them has
    // an end date or no course was found.
    if (!FQuery->IsEmpty()) dtEnd = FQuery->Field(0)->Value();
    FQuery->Close();
  });
}
