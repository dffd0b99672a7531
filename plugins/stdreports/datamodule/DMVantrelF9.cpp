// Form 9: the sexually transmitted infections and the contagious skin
// diseases counted from the emergency notifications of a period.
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepBase.h"
#include "VantrelRowFile.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <QApplication>

namespace {
// One line of the form as read from the row file. An empty Sex means both sexes, Codes is the
// diagnosis list that F9Build turns into a condition, and an empty Name leaves the name field
// NULL.
struct TF9Row {
  QString StrNmb, Sex, Codes, Name;
};

// The rows of one table ("STD" or "SKIN") of data/F9Rows.txt.
QList<TF9Row> F9TableRows(const QString& table) {
  QList<TF9Row> rows;
  // The leading ":/" makes this a Qt resource built into the program. Each line has to give at
  // least five fields, because f[0] to f[4] are read by index; f[0] selects the table and isn't
  // kept.
  for (const QStringList& f : VantrelReadRowFile(QStringLiteral(":/stdreports/F9Rows.txt"), 5, QStringLiteral("9")))
    if (f[0] == table) rows.push_back({f[1], f[2], f[3], f[4]});
  return rows;
}

// The age is that on the notification date. A negative high leaves the range open: F9AgeCond(40,
// -1) gives >= 40.
QString F9AgeCond(int low, int high) {
  const QString age = QStringLiteral("CalcVisAge(Prs.PRS_DT_BITH, ExtrNtf.EXNTF_DT)");
  return high < 0 ? QStringLiteral("(%1 >= %2)").arg(age).arg(low)
                  : QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(age).arg(low).arg(high);
}

// The conditions of the columns after CNT_05 (all ages), in column order.
QStringList F9CellConds(bool skin) {
  const QString rural = QStringLiteral("(Prs.CTGNAS_ID = 2)");
  // The result has no outer parentheses, which is enough inside CASE WHEN; joining it with OR
  // would need them.
  const auto ruralAge = [&](int low, int high) { return F9AgeCond(low, high) + QStringLiteral(" AND ") + rural; };
  // The number of conditions sets the number of count fields: 8 here plus the all-ages cell make
  // CNT_05 to CNT_13, while the 10 below make CNT_05 to CNT_15. The age ranges join without gaps
  // or overlaps.
  if (skin)
    return {F9AgeCond(0, 14),  F9AgeCond(15, 17), F9AgeCond(18, 29),  F9AgeCond(30, 39),
            F9AgeCond(40, -1), rural,             ruralAge(0, 14),    ruralAge(15, 17)};
  return {F9AgeCond(0, 1),   F9AgeCond(2, 14), F9AgeCond(15, 17), F9AgeCond(18, 29),
          F9AgeCond(30, 39), F9AgeCond(40, -1), rural,            ruralAge(0, 1),
          ruralAge(2, 14),   ruralAge(15, 17)};
}

// Cell 0 is CNT_05 and cell 8 is CNT_13; the number is padded to two digits.
QString F9CntField(int column) { return QStringLiteral("CNT_%1").arg(column + 5, 2, 10, QLatin1Char('0')); }

// Rebuilds the table with the form's lines and leaves the counts empty for F9Build to fill. Errors
// derived from std::exception come back as false with a text in errText.
bool F9FillRows(TClientDataSet& ds, bool skin, QString& errText) {
  try {
    // The rows are read before the table is cleared, so an error while reading leaves the old
    // table as it was.
    const QList<TF9Row> rows = F9TableRows(skin ? QStringLiteral("SKIN") : QStringLiteral("STD"));
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 2);
    ds.FieldDefs.Add(QStringLiteral("PRS_SEX"), ftString, 1);
    ds.FieldDefs.Add(QStringLiteral("DSUN_CD_LST"), ftString, 128);
    ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 255);
    const int columns = int(F9CellConds(skin).size()) + 1;
    for (int c = 0; c < columns; ++c) ds.FieldDefs.Add(F9CntField(c), ftInteger);
    ds.IndexDefs.Add(QStringLiteral("STR_NMB"), QStringLiteral("STR_NMB"));
    ds.CreateDataSet();
    // The line number is a string and sorts as text: "02" comes before "10", but a plain "2" would
    // come after it.
    ds.SetIndexFieldNames(QStringLiteral("STR_NMB"));
    ds.SetLogChanges(false);
    for (const TF9Row& r : rows) {
      ds.Append();
      ds.FieldByName(QStringLiteral("STR_NMB"))->SetValue(r.StrNmb);
      ds.FieldByName(QStringLiteral("PRS_SEX"))->SetValue(r.Sex);
      ds.FieldByName(QStringLiteral("DSUN_CD_LST"))->SetValue(r.Codes);
      if (!r.Name.isEmpty()) ds.FieldByName(QStringLiteral("STR_NAME"))->SetValue(r.Name);
      ds.Post();
    }
    ds.First();
    return true;
  } catch (const std::exception& e) {
    // An error between Append and Post leaves a half-entered row, which has to be dropped before
    // the table can be used again.
    if (ds.State() == dsInsert) ds.Cancel();
    errText = ExceptionMessage(e);
    return false;
  }
}

// Every row of clDSSel counted: the distinct notifications of the period with
// the row's codes and today's sex, in all ages and under each column's
// condition, all cells of a row in one statement.
TClientDataSet* F9Build(TDtMdVantrel& dm, bool skin, bool isPrmLPUChecked, const QString& lpuIdSet,
                        const QDate& dtBeg, const QDate& dtEnd) {
  return dm.RunBuilder(1, [&](TfrmIndic& indic) {
    dm.ErrText.clear();
    // The fill methods report by return value; the failure is turned back into an exception here
    // so that RunBuilder sees it. The progress maximum can be set only afterwards, when the number
    // of rows is known.
    if (!(skin ? dm.FillF9SkinRows(dm.ErrText) : dm.FillF9StdRows(dm.ErrText))) throw Exception(dm.ErrText);
    TClientDataSet& ds = *dm.clDSSel;
    indic.SetMaxValue(ds.RecordCount());
    const QString lpuCond = RepIdListCond(QStringLiteral(" AND (ExtrNtf.LPU_ID_CONF IN (%1))"), isPrmLPUChecked, lpuIdSet);
    // The first cell has no condition and counts all ages. From here on the position in cells is
    // the link between select column and table field, so F9CellConds must keep its order.
    QStringList cells{QStringLiteral("COUNT(DISTINCT ExtrNtf.EXNTF_ID)")};
    for (const QString& cond : F9CellConds(skin))
      cells << QStringLiteral("COUNT(DISTINCT CASE WHEN %1 THEN ExtrNtf.EXNTF_ID END)").arg(cond);
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const QString sex = VarToStr(ds.FieldValue(QStringLiteral("PRS_SEX")));
      // A row without a sex gets no condition and counts everyone, including people for whom
      // GET_PERSHIST gives no sex.
      const QString sexCond = sex.isEmpty() ? QString() : QStringLiteral(" AND (GetPrsHist.PRS_SEX = '%1')").arg(sex);
      QString dgnsCond;
      DgnsCdLstToSqlCond(QStringLiteral("ExtrNtf.DSUN_CD"), VarToStr(ds.FieldValue(QStringLiteral("DSUN_CD_LST"))),
                         dgnsCond);
      // Notifications without a person row are dropped by the inner join. The three conditions are
      // added after arg has run and must bring their own leading AND. Without GROUP BY one row
      // always comes back, so a line with no notifications shows zeros.
      dm.SqlText = QStringLiteral(
                       "SELECT %1 FROM EXTRANOTIF ExtrNtf INNER JOIN PERSON Prs ON (Prs.PRS_CD = ExtrNtf.PRS_ID) "
                       "LEFT OUTER JOIN GET_PERSHIST(ExtrNtf.PRS_ID, CURRENT_DATE) GetPrsHist ON "
                       "(GetPrsHist.PRS_ID_OUT = ExtrNtf.PRS_ID) WHERE (ExtrNtf.EXNTF_DT BETWEEN :DT_BEG AND :DT_END)")
                       .arg(cells.join(QStringLiteral(", "))) +
                   sexCond + dgnsCond + lpuCond;
      TIBQuery& q = *dm.IBqryTmp;
      q.Close();
      q.SetSQL(dm.SqlText);
      q.ParamByName(QStringLiteral("DT_BEG")).SetAsDate(dtBeg);
      q.ParamByName(QStringLiteral("DT_END")).SetAsDate(dtEnd);
      q.Open();
      ds.Edit();
      // The select cells have no aliases, so they are read by position and written by the matching
      // field name.
      for (int c = 0; c < int(cells.size()); ++c) ds.FieldByName(F9CntField(c))->SetValue(q.Field(c)->Value());
      ds.Post();
      q.Close();
      // Lets a click on the cancel button be handled between two rows. The test comes after Post
      // and Close, so cancelling leaves neither an open edit nor an open query.
      QApplication::processEvents();
      if (indic.CancelRequested()) throw Exception(QStringLiteral("Процесс прерван пользователем!"));
      indic.StepIt();
    }
    ds.First();
    dm.SetRepTitle(
        (skin ? QStringLiteral("Форма №9. Сведения о заболеваниях заразными кожными болезнями за период: %1 - %2")
              : QStringLiteral("Форма №9. Сведения о заболеваниях, передаваемых преимущественно половым путем, "
                               "грибковых кожных заболевания и чесоткой за период: %1 - %2"))
            .arg(DateToStr(dtBeg), DateToStr(dtEnd)));
    dm.SetRepPrmDescr(QStringLiteral("По данным ЛПУ: %1")
                          .arg(RepFilterDescr(*dm.AppProcObj, 20, isPrmLPUChecked, lpuIdSet)));
    return dm.clDSSel;
  }, TIndicCancel::Polls);
}
}  // namespace

// Both fill methods write to clDSSel, so the two tables of the form can't be held there at the
// same time.
bool TDtMdVantrel::FillF9StdRows(QString& errText) { return F9FillRows(*clDSSel, false, errText); }
bool TDtMdVantrel::FillF9SkinRows(QString& errText) { return F9FillRows(*clDSSel, true, errText); }

TClientDataSet* TDtMdVantrel::GetF9StdDS(bool isPrmLPUChecked, const QString& lpuIdSet, const QDate& dtBeg,
                                         const QDate& dtEnd) {
  return F9Build(*this, false, isPrmLPUChecked, lpuIdSet, dtBeg, dtEnd);
}

TClientDataSet* TDtMdVantrel::GetF9SkinDS(bool isPrmLPUChecked, const QString& lpuIdSet, const QDate& dtBeg,
                                          const QDate& dtEnd) {
  return F9Build(*this, true, isPrmLPUChecked, lpuIdSet, dtBeg, dtEnd);
}
