/*
 * Reads one examination case and its patient through a query lent by the caller and turns the row
 * into two printable texts. Both builders run the same select, differing in the date column that
 * picks the name record, and close the query before returning. A missing row or a null becomes
 * empty text or an empty date in the helpers, so an unknown case still yields a complete string.
 */
#include "RepPrsSlCase.h"

#include "DTools2Date.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"

namespace {
// The case's patient with the name record valid on dateCol.
void prsSlCaseOpen(TIBQuery& q, int prsSlId, const char* dateCol) {
  q.Close();
  // The column name is put into the text because an SQL parameter can carry only a value; both
  // callers pass literals.
  q.SetSQL(QStringLiteral("SELECT PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE, Prs.PRS_DT_BITH, H.PRS_SURNAME, H.PRS_NAME, "
                          "H.PRS_PATRONYMIC, H.PRS_SEX FROM PERSSLUCH PrsSl LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = "
                          "PrsSl.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, CAST(PrsSl.%1 AS DATE)) H ON "
                          "(H.PRS_ID_OUT = PrsSl.PRS_CD) WHERE PrsSl.PRSSL_ID = :PRSSL_ID")
               .arg(QLatin1String(dateCol)));
  q.ParamByName(QStringLiteral("PRSSL_ID")).SetAsVariant(prsSlId);
  q.Open();
}

QString prsSlCaseText(TIBQuery& q, const char* f) {
  return q.Eof() ? QString() : VarToStr(q.FieldValue(QLatin1String(f))).trimmed();
}

QDate prsSlCaseDate(TIBQuery& q, const char* f) {
  if (q.Eof()) return QDate();
  const QVariant v = q.FieldValue(QLatin1String(f));
  return VarIsClear(v) ? QDate() : v.toDate();
}

QString prsSlCaseDateText(const QDate& d) { return d.isValid() ? DateToStr(d) : QString(); }
}  // namespace

QString RepPrsSlCaseBlock(TIBQuery& q, int prsSlId) {
  prsSlCaseOpen(q, prsSlId, "PRSSL_DT_BEG");
  // The age is taken against the creation date, not the current day, and prints as 0 when
  // FullYears gives no result.
  const QDate created = prsSlCaseDate(q, "PRSSL_DT_CREATE"), bith = prsSlCaseDate(q, "PRS_DT_BITH");
  const QString text =
      QStringLiteral("Дата обследования: %1\rФ.И.О.: %2 %3 %4 пол: %5\rДата рождения: %6, полных лет: %7")
          .arg(prsSlCaseDateText(created), prsSlCaseText(q, "PRS_SURNAME"), prsSlCaseText(q, "PRS_NAME"),
               prsSlCaseText(q, "PRS_PATRONYMIC"), prsSlCaseText(q, "PRS_SEX"), prsSlCaseDateText(bith))
          .arg(FullYears(TBirthDate(bith), created).value_or(0));
  q.Close();
  return text;
}

QString RepPrsSlPatientLine(TIBQuery& q, int prsSlId) {
  prsSlCaseOpen(q, prsSlId, "PRSSL_DT_CREATE");
  // The code takes %1, the five strings then fill the lowest markers left, %2 to %6, and the case
  // id lands in %7.
  const QString text = QStringLiteral("(Пациент: %1, %2 %3 %4, %5, %6; Код случая: %7)")
                           .arg(q.Eof() ? 0 : VarToIntDef(q.FieldValue(QStringLiteral("PRS_CD")), 0))
                           .arg(prsSlCaseText(q, "PRS_SURNAME"), prsSlCaseText(q, "PRS_NAME"),
                                prsSlCaseText(q, "PRS_PATRONYMIC"), prsSlCaseText(q, "PRS_SEX"),
                                prsSlCaseDateText(prsSlCaseDate(q, "PRS_DT_BITH")))
                           .arg(prsSlId);
  q.Close();
  return text;
}
