/*
 * Reads the registry lines of closed cases for patients whose country code is set and differs from
 * 643, and folds them in memory into one row per combination of keys. For lines tied to a contract
 * annex, the annex's payments are looked up once and used to divide the line's sum between two
 * payment modes. Money is handled as whole cents until the rows are written out. Patients, courses
 * and visits are collected in sets, so repeated lines don't inflate the counts. The dataset must
 * be defined first, and the rows are copied into it only after the main query has been read to its
 * end.
 */
#include "RepMdUslSmNot643RCCW.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMBrindleRows.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <vector>

namespace {
// Indexed by the form id minus 1, so the order of the texts matters; ids outside 1 to 3 are
// filtered out before the lookup.
const char* const rccwForms[] = {"1, Экстренная", "2, Неотложная", "3, Плановая"};

// One aggregated row and the distinct keys counted in it.
struct TRccwRow {
  // Position is the only link to the field names listed in BuildDataSet, so both must be changed
  // together.
  QVariantList Values;  // the dataset's fields but the counts, in order
  qint64 Sum = 0, Mode1 = 0, Mode2 = 0;
  int DayCnt = 0;
  // Tells "no course at all" from "courses with a total of 0 days": only the second is written as
  // a number.
  bool HasDays = false;
  QSet<int> Patients, Courses, Visits;
};
}  // namespace

// The id is split by division: 202003 gives 2020 and 3, printed as "2020.03". The same layout
// makes ids grow with time, so 202012 is below 202101 and a plain BETWEEN on them covers a span
// across New Year.
QString RepOssidPeriodText(int hdBeg, int hdEnd) {
  const auto text = [](int id) { return QString::asprintf("%04d.%02d", id / 100, id % 100); };
  return QStringLiteral("%1 - %2").arg(text(hdBeg), text(hdEnd));
}

TRepMdUslSmNot643RCCW::TRepMdUslSmNot643RCCW(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId,
                                             int ossidHdIdBeg, int ossidHdIdEnd)
    : TRepBase(repFileName, dtMdObj), LpuId(lpuId), OssidHdIdBeg(ossidHdIdBeg), OssidHdIdEnd(ossidHdIdEnd) {}

void TRepMdUslSmNot643RCCW::GetRepTitle(QString& title) {
  title = QStringLiteral("Объем оказанных медицинских услуг иностранным пациентам за период: %1")
              .arg(RepOssidPeriodText(OssidHdIdBeg, OssidHdIdEnd));
}

// Each share is computed and rounded by itself. With a sum of 10000 and payments of 3000 and 5000
// out of 10000, the modes get 3000 and 5000; the other 2000 was paid in another mode and appears
// in neither.
void TRepMdUslSmNot643RCCW::SplitByMode(qint64 sum, qint64 paid1, qint64 paid2, qint64 paidAll, qint64& mode1,
                                        qint64& mode2) {
  mode1 = mode2 = 0;
  // An annex with no payments, or with refunds equal to its sales, has nothing to divide by; both
  // shares stay 0, though the full sum is still reported.
  if (paidAll == 0) return;
  mode1 = qint64(std::llround(double(sum) * double(paid1) / double(paidAll)));
  mode2 = qint64(std::llround(double(sum) * double(paid2) / double(paidAll)));
}

// Failure is reported through ErrMsg and the result instead of an exception. BuildDataSet turns it
// back into one, so that it ends in the same catch as the other errors.
bool TRepMdUslSmNot643RCCW::InitDataSet() {
  try {
    BrindleDefine(*clDSSel,
                  {{"REC_ID", ftInteger, 0}, {"MDHLPFRM_ID", ftSmallint, 0}, {"C_MDHLPFRM_DESCR", ftString, 32},
                   {"RCCW_CD", ftString, 3}, {"C_RCCW_DESCR", ftString, 69}, {"PRFMD_ID", ftSmallint, 0},
                   {"PRFMD_NAME", ftString, 320}, {"C_TPP_DESCR", ftString, 130}, {"USL_ID_OSSID", ftInteger, 0},
                   {"USL_CD_JOIN", ftString, 32}, {"USL_NAME", ftString, 320}, {"USLGRP_CD", ftSmallint, 0},
                   {"USLGRP_NAME", ftString, 64}, {"PRS_AGE", ftSmallint, 0}, {"PRS_AGE_GRP", ftString, 8},
                   {"PRS_SEX", ftString, 1}, {"PRS_CNT", ftInteger, 0}, {"PRSCS_CNT", ftInteger, 0},
                   {"VISMD_CNT", ftInteger, 0}, {"PRSCS_DAY_CNT", ftInteger, 0}, {"USL_SM", ftBCD, 2},
                   {"USL_SM_PYMODE_1", ftBCD, 2}, {"USL_SM_PYMODE_2", ftBCD, 2}},
                  QString());
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

TDataSet* TRepMdUslSmNot643RCCW::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    StartIndic(4, QStringLiteral("Подготовка отчета..."));
    if (!InitDataSet()) throw Exception(ErrMsg);
    // The country name, payment type, profile, service and history are outer joined, so a gap in a
    // reference table does not lose a registry line. Age and sex are taken as of the line's own
    // begin date. The ordering decides which combination is met first and thereby the REC_ID
    // numbers.
    SqlText = QStringLiteral(
        "SELECT R.PRS_CD, R.PRSCS_CD, R.VISMD_CD, R.VISUSL_QTY, R.MDHLPFRM_ID, R.PRFMD_ID, R.TPP_CD, R.USL_ID_OSSID, "
        "R.CNTRCTANNX_ID, R.USL_SM, Prs.RCCW_CD, Rc.RCCW_NAME_SH, Tpp.TPP_NAME, Pm.PRFMD_NAME, U.USL_CD_JOIN, U.USL_NAME, "
        "U.USLGRP_CD, UGrp.USLGRP_NAME, CALCVISAGE(Prs.PRS_DT_BITH, R.DT_BEG) AS PRS_AGE, H.PRS_SEX "
        "FROM REESTR R INNER JOIN OSSIDHDITM Hi ON (Hi.OSSIDHDITM_ID = R.OSSIDHDITM_ID) "
        "INNER JOIN PERSON Prs ON (Prs.PRS_CD = R.PRS_CD) LEFT OUTER JOIN RCCW Rc ON (Rc.RCCW_CD = Prs.RCCW_CD) "
        "LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = R.TPP_CD) LEFT OUTER JOIN PRFMED Pm ON (Pm.PRFMD_ID = R.PRFMD_ID) "
        "LEFT OUTER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) LEFT OUTER JOIN USLGRP UGrp ON (UGrp.USLGRP_CD = "
        "U.USLGRP_CD) LEFT OUTER JOIN GET_PERSHIST(R.PRS_CD, R.DT_BEG) H ON (1 = 1) "
        "WHERE (R.PRSSL_CLOSED = 1) AND (Hi.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END) AND (Hi.LPU_ID = :LPU_ID) AND "
        "(Prs.RCCW_CD IS NOT NULL) AND "
        "(Prs.RCCW_CD <> '643') AND (Prs.RCCW_CD <> '') "
        "ORDER BY U.USLGRP_CD, R.MDHLPFRM_ID, R.PRFMD_ID, U.USL_CD_JOIN, Prs.RCCW_CD, R.TPP_CD, R.PRS_CD");
    // The paid sums of an annex by mode (sales added, refunds taken off),
    // read once per annex.
    struct TPaid {
      qint64 Mode1 = 0, Mode2 = 0, All = 0;
    };
    // Many registry lines can share an annex, so its totals are kept here and the payment query
    // runs once for each, even when it finds no payments.
    QHash<int, TPaid> paid;
    // A second query object is needed because the lookup runs while the main one is still open and
    // being stepped through.
    TIBQuery* pq = DtMdQry->IBqryRead2();
    const auto annexPaid = [&](int annex) {
      const auto at = paid.constFind(annex);
      if (at != paid.constEnd()) return *at;
      TPaid p;
      BrindleEach(
          pq,
          QStringLiteral("SELECT Si.PYMODE_ID, SUM(IIF(Py.CHECKTP_ID = 1, Si.CNTRCTPYSI_SM, -Si.CNTRCTPYSI_SM)) FROM "
                         "CONTRACTPAY Py INNER JOIN CONTRACTPAYSMITM Si ON (Si.CNTRCTPY_ID = Py.CNTRCTPY_ID) WHERE "
                         "Py.CNTRCTANNX_ID = :ANNX GROUP BY Si.PYMODE_ID"),
          [&](TIBQuery* x) { x->ParamByName(QStringLiteral("ANNX")).SetAsVariant(annex); },
          [&](TIBQuery* x) {
            const qint64 sm = BrindleCents(x->Field(1)->Value());
            const int mode = VarToIntDef(x->Field(0)->Value(), 0);
            if (mode == 1) p.Mode1 += sm;
            if (mode == 2) p.Mode2 += sm;
            // All takes in every mode, not just 1 and 2, since SplitByMode needs the whole paid
            // amount as its base.
            p.All += sm;
          });
      paid.insert(annex, p);
      return p;
    };
    // The hash stores positions and not pointers, because the vector may move its elements as it
    // grows.
    std::vector<TRccwRow> rows;
    QHash<QString, int> index;
    q->Close();
    q->SetSQL(SqlText);
    q->ParamByName(QStringLiteral("HD_BEG")).SetAsVariant(OssidHdIdBeg);
    q->ParamByName(QStringLiteral("HD_END")).SetAsVariant(OssidHdIdEnd);
    q->ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LpuId);
    q->Open();
    frmIndic->StepIt();
    for (; !q->Eof(); q->Next()) {
      const auto v = [&](const char* f) { return q->FieldValue(QLatin1String(f)); };
      const int form = VarToIntDef(v("MDHLPFRM_ID"), 0);
      // A line whose age is unknown is read as 0 and so falls into the children's group.
      const QString ageGrp = VarToIntDef(v("PRS_AGE"), 0) >= 18 ? QStringLiteral("Взрослые") : QStringLiteral("Дети");
      const QVariant annex = v("CNTRCTANNX_ID");
      const qint64 sum = BrindleCents(v("USL_SM"));
      qint64 mode1 = 0, mode2 = 0;
      QString tpp;
      if (VarIsClear(annex)) {
        tpp = QStringLiteral("%1, %2").arg(VarToStr(v("TPP_CD")), VarToStr(v("TPP_NAME")));
      } else {
        // With an annex the payment type of the registry line is ignored, so all such lines share
        // one label and can fall into one row. Lines without an annex keep both mode sums at 0.
        tpp = QStringLiteral("ПМУ");
        const TPaid p = annexPaid(annex.toInt());
        SplitByMode(sum, p.Mode1, p.Mode2, p.All, mode1, mode2);
      }
      const QVariantList keys = {v("USLGRP_CD"), v("MDHLPFRM_ID"), v("RCCW_CD"), v("PRFMD_ID"), tpp, v("USL_ID_OSSID"),
                                 ageGrp, v("PRS_SEX")};
      QStringList keyText;
      // Null gets a mark of its own, so it does not merge with an empty value, and the separator
      // is a control character, so that neighbouring values can't run together: "1" and "23"
      // differ from "12" and "3".
      for (const QVariant& k : keys) keyText << (VarIsClear(k) ? QStringLiteral("\x01") : VarToStr(k));
      const QString key = keyText.join(QChar(0x02));
      auto at = index.constFind(key);
      if (at == index.constEnd()) {
        TRccwRow row;
        const QString rccw = VarToStr(v("RCCW_CD"));
        // The names come from the first line of the group. PRS_AGE is left null on purpose of the
        // grouping: a row covers a whole age group and has no single age.
        row.Values = {int(rows.size()) + 1,
                      v("MDHLPFRM_ID"),
                      form >= 1 && form <= 3 ? QVariant(QString::fromUtf8(rccwForms[form - 1])) : QVariant(),
                      rccw,
                      QStringLiteral("%1, %2").arg(rccw, VarToStr(v("RCCW_NAME_SH"))).left(69),
                      v("PRFMD_ID"),
                      v("PRFMD_NAME"),
                      tpp.left(130),
                      v("USL_ID_OSSID"),
                      v("USL_CD_JOIN"),
                      v("USL_NAME"),
                      v("USLGRP_CD"),
                      v("USLGRP_NAME"),
                      QVariant(),
                      ageGrp,
                      v("PRS_SEX")};
        rows.push_back(row);
        at = index.insert(key, int(rows.size()) - 1);
      }
      // The reference is taken only after a possible push_back, which could have invalidated an
      // earlier one.
      TRccwRow& row = rows[size_t(*at)];
      row.Sum += sum;
      row.Mode1 += mode1;
      row.Mode2 += mode2;
      const QVariant course = v("PRSCS_CD"), visit = v("VISMD_CD");
      if (!VarIsClear(course)) {
        // Quantities are added for every line of a course, while the course itself is counted
        // once. Two lines of one course with 3 and 4 give 7 days and 1 course.
        row.DayCnt += int(std::lround(VarToFloatDef(v("VISUSL_QTY"), 0)));
        row.HasDays = true;
        row.Courses.insert(course.toInt());
      }
      row.Patients.insert(VarToIntDef(v("PRS_CD"), 0));
      if (!VarIsClear(visit)) row.Visits.insert(visit.toInt());
    }
    q->Close();
    frmIndic->StepIt();
    // Same order and length as Values; the counts, days and sums are set by name after the loop.
    static const char* const names[] = {"REC_ID",       "MDHLPFRM_ID", "C_MDHLPFRM_DESCR", "RCCW_CD",    "C_RCCW_DESCR",
                                        "PRFMD_ID",     "PRFMD_NAME",  "C_TPP_DESCR",      "USL_ID_OSSID", "USL_CD_JOIN",
                                        "USL_NAME",     "USLGRP_CD",   "USLGRP_NAME",      "PRS_AGE",    "PRS_AGE_GRP",
                                        "PRS_SEX"};
    for (const TRccwRow& row : rows) {
      clDSSel->Append();
      for (int i = 0; i < row.Values.size(); ++i) BrindleSet(*clDSSel, names[i], row.Values[i]);
      BrindleSet(*clDSSel, "PRS_CNT", int(row.Patients.size()));
      BrindleSet(*clDSSel, "PRSCS_CNT", int(row.Courses.size()));
      BrindleSet(*clDSSel, "VISMD_CNT", int(row.Visits.size()));
      if (row.HasDays) BrindleSet(*clDSSel, "PRSCS_DAY_CNT", row.DayCnt);
      BrindleSet(*clDSSel, "USL_SM", BrindleMoney(row.Sum));
      BrindleSet(*clDSSel, "USL_SM_PYMODE_1", BrindleMoney(row.Mode1));
      BrindleSet(*clDSSel, "USL_SM_PYMODE_2", BrindleMoney(row.Mode2));
      clDSSel->Post();
    }
    // The index orders by service group, form, profile, service code, country and payment, so it
    // replaces the order in which the rows were appended.
    return SelReady(QStringLiteral("USLGRP_CD;MDHLPFRM_ID;PRFMD_ID;USL_CD_JOIN;RCCW_CD;C_TPP_DESCR"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}
