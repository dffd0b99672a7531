// The distribution of treatment cases: 27 statements, three per attribute
// group (courses of service groups 1 and 2, cases), merged by key.
#include "RepPrsCaseDistrib.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

namespace {
// BuildDataSet numbers the groups from 1 and its switch picks the SQL by that number, so the order
// here is fixed: group 3 reads entry 2, "Основной диагноз". A new group needs an entry here, a
// case in the switch, new loop limits and a new step count.
const char* const kCaseDistribGroups[] = {"Пол",          "Возраст на начало курса", "Основной диагноз",
                                          "Сопутствующий диагноз", "Вид оплаты", "Льгота",
                                          "Исход заболевания", "Адрес", "Инвалидность"};
// GetAgeBand uses its code 0 to 5 directly as the index, so the order and number of labels must
// follow the thresholds there.
const char* const kCaseDistribBands[] = {"До 1 года",           "От 1 года до 2-х лет",  "От 3-х до 6-ти лет",
                                         "От 7-ми до 9-ти лет", "От 10-ти до 15-ти лет", "От 16-ти лет и старше"};
// One source: the courses of a service group, or the cases.
struct TCaseDistribSrc {
  // Chooses between PERSCURS and PERSSLUCH in each accessor below. BuildDataSet tests it too when
  // it binds parameters, because the two period conditions use different names.
  bool Course;
  // The counter field that Merge fills for this source; it must be one of the fields defined in
  // BuildDataSet.
  const char* Column;
  // Must stay the alias that From() gives the table, since the joins in BuildDataSet are built on
  // it.
  QString X() const { return Course ? QStringLiteral("PrsCs") : QStringLiteral("PrsSl"); }
  // The reference date of the whole report: age, sex, privileges and disability are taken as of
  // this start, while the period in Where() looks at the end date.
  QString Start() const { return Course ? QStringLiteral("PrsCs.PRSCS_DT_BEG") : QStringLiteral("PrsSl.PRSSL_DT_BEG"); }
  QString Id() const { return Course ? QStringLiteral("PrsCs.PRSCS_CD") : QStringLiteral("PrsSl.PRSSL_ID"); }
  // Both variants join the service as U, which lets one service filter serve the courses and the
  // cases alike.
  QString From() const {
    return Course ? QStringLiteral("FROM PERSCURS PrsCs INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID)")
                  : QStringLiteral("FROM PERSSLUCH PrsSl INNER JOIN USL U ON (U.USL_CD = PrsSl.USL_CD)");
  }
  // A case end may carry a time, so its period is half-open: for 1 to 31 March DT_NEXT is 1 April,
  // and a case ended on 31 March at 15:00 still counts. Only the courses are restricted by service
  // group.
  QString Where() const {
    return Course ? QStringLiteral(" WHERE (PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END) AND (U.USLGRP_CD = :GRP)")
                  : QStringLiteral(" WHERE (PrsSl.PRSSL_DT_END >= :DT_BEG) AND (PrsSl.PRSSL_DT_END < :DT_NEXT)");
  }
};
}  // namespace

TRepPrsCaseDistrib::TRepPrsCaseDistrib(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                       const QDate& dtEnd, bool isPrmUslChecked, const QString& uslIdSet,
                                       bool isPrmPodrChecked, const QString& podrIdSet)
    : TRepBase(repFileName, dtMdObj),
      DtBeg(dtBeg),
      DtEnd(dtEnd),
      IsPrmUslChecked(isPrmUslChecked),
      UslIdSet(uslIdSet),
      IsPrmPodrChecked(isPrmPodrChecked),
      PodrIdSet(podrIdSet) {}

// The age is counted in full years on the start date. When FullYears gives no value, the code
// stays -1 and the label empty; the callers test the code before using it.
void TRepPrsCaseDistrib::GetAgeBand(const QDate& birth, const QDate& start, int& code, QString& label) {
  code = -1;
  label.clear();
  const std::optional<int> years = FullYears(TBirthDate(birth), start);
  if (!years) return;
  const int age = *years;
  // Each test relies on the ones before it having failed, so the order matters: age 2 gives band
  // 1, age 3 gives band 2, age 15 gives band 4 and age 16 gives band 5.
  code = age < 1 ? 0 : age <= 2 ? 1 : age <= 6 ? 2 : age <= 9 ? 3 : age <= 15 ? 4 : 5;
  label = QString::fromUtf8(kCaseDistribBands[code]);
}

// The address identifier takes precedence and the free text is split only when there is none. With
// neither, the result is empty and the caller still counts the row under that empty key.
QString TRepPrsCaseDistrib::GetAddrRegDescr(const QVariant& addrId, const QVariant& addrText) {
  TAddrParts p;
  if (!VarIsClear(addrId)) {
    // The address service is needed only for rows with an identifier. The exception ends the whole
    // build, since BuildDataSet catches it outside its loops.
    if (!gDtMdAddr) throw Exception(QStringLiteral("Служба адресов не создана"));
    gDtMdAddr->UnpackKladrAddr(addrId, VarNull(), p);
  } else if (!VarToStr(addrText).isEmpty()) {
    TDtMdAddr::SplitAddrDescr(VarToStr(addrText), p);
  } else {
    return QString();
  }
  // Only the region, district and town enter the key.
  TAddrParts key;
  // Street and house are left behind here, so two patients of the same town produce the same text
  // and meet in one report row.
  key.RgnName = p.RgnName;
  key.RgnSocr = p.RgnSocr;
  key.DistrName = p.DistrName;
  key.DistrSocr = p.DistrSocr;
  key.TownName = p.TownName;
  key.TownSocr = p.TownSocr;
  return TDtMdAddr::JoinAddrDescr(key);
}

// Looks for the row of this group and key, creating it if absent, and writes only the given
// column. The three sources therefore share one row per value, whichever of them meets it first.
void TRepPrsCaseDistrib::Merge(int grp, const QString& key, const QVariant& keyDet, const QString& descr,
                               const char* column, const QVariant& count, bool perRow) {
  // Disability rows are split by age band as well, so only group 9 needs the second key field,
  // both in the search and in the new row.
  const bool det = grp == 9;
  const bool found = det ? clDSSel->Locate(QStringLiteral("GRP_ID;PRM_CD;PRM_CD_DET"), QVariantList{grp, key, keyDet})
                         : clDSSel->Locate(QStringLiteral("GRP_ID;PRM_CD"), QVariantList{grp, key});
  if (found) {
    clDSSel->Edit();
    // A row created by another source has this column still null; VarToIntDef reads that as 0, so
    // the first per-row hit gives 1 and the next 2. A count from GROUP BY is stored as it is.
    clDSSel->FieldByName(QLatin1String(column))
        ->SetValue(perRow ? VarToIntDef(clDSSel->FieldValue(QLatin1String(column)), 0) + 1 : count);
  } else {
    clDSSel->Append();
    clDSSel->FieldByName(QStringLiteral("GRP_ID"))->SetValue(grp);
    clDSSel->FieldByName(QStringLiteral("GRP_DESCR"))->SetValue(QString::fromUtf8(kCaseDistribGroups[grp - 1]));
    clDSSel->FieldByName(QStringLiteral("PRM_CD"))->SetValue(key.left(255));
    if (det) clDSSel->FieldByName(QStringLiteral("PRM_CD_DET"))->SetValue(keyDet);
    clDSSel->FieldByName(QStringLiteral("PRM_DESCR"))->SetValue(descr.left(255));
    clDSSel->FieldByName(QLatin1String(column))->SetValue(perRow ? QVariant(1) : count);
  }
  clDSSel->Post();
}

// Runs one statement for each pair of group and source, passes its rows to Merge, then adds
// placeholder rows and sorts. The returned data set stays held by clDSSel; on an exception
// BuildFailed reports it and the result is null.
TDataSet* TRepPrsCaseDistrib::BuildDataSet() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    // 9 groups by 3 sources, one StepIt after each statement.
    StartIndic(27);
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add("GRP_ID", ftSmallint);
      for (const char* f : {"GRP_DESCR", "PRM_CD", "PRM_CD_DET", "PRM_DESCR"}) ds.FieldDefs.Add(QLatin1String(f), ftString, 255);
      for (const char* f : {"CNT_1", "CNT_2", "CNT_3"}) ds.FieldDefs.Add(QLatin1String(f), ftInteger);
    });
    const QString usl = RepIdListCond(QStringLiteral(" AND (U.USL_CD IN (%1))"), IsPrmUslChecked, UslIdSet);
    // The department column belongs to the main table, so the filter is prepared once per alias
    // and chosen by source when the statement is put together.
    const QString podrCs = RepIdListCond(QStringLiteral(" AND (PrsCs.PODR_ID IN (%1))"), IsPrmPodrChecked, PodrIdSet);
    const QString podrSl = RepIdListCond(QStringLiteral(" AND (PrsSl.PODR_ID IN (%1))"), IsPrmPodrChecked, PodrIdSet);
    // The position carries meaning: for the courses, index + 1 is bound as the service group, so
    // the two course entries must stay first and in this order.
    const TCaseDistribSrc sources[] = {{true, "CNT_1"}, {true, "CNT_2"}, {false, "CNT_3"}};
    for (int grp = 1; grp <= 9; ++grp) {
      for (int si = 0; si < 3; ++si) {
        const TCaseDistribSrc& s = sources[si];
        const QString x = s.X(), start = s.Start();
        QString cols, joins, cond, group;
        switch (grp) {
          case 1:
            // The sex is selected twice because the reading loop expects the key in field 0, the
            // description in field 1 and the count in field 2.
            cols = QStringLiteral("H.PRS_SEX, H.PRS_SEX, COUNT(*)");
            joins = QStringLiteral(" LEFT OUTER JOIN GET_PERSHIST(%1.PRS_CD, %2) H ON (H.PRS_ID_OUT = %1.PRS_CD)").arg(x, start);
            group = QStringLiteral(" GROUP BY 1, 2");
            break;
          case 2:
          case 8:
            // No GROUP BY here: the age band and the address key are worked out in C++, so raw
            // rows are fetched and Merge adds one for each.
            cols = grp == 2 ? QStringLiteral("Prs.PRS_DT_BITH, %1").arg(start)
                            : QStringLiteral("Prs.ADDR_ID_REG, Prs.PRS_ADDR_REG");
            joins = QStringLiteral(" INNER JOIN PERSON Prs ON (Prs.PRS_CD = %1.PRS_CD)").arg(x);
            break;
          case 3:
          case 4:
            cols = QStringLiteral("Ds.DSUN_CD, Ds.DS_NAME_JOIN, COUNT(*)");
            // The last argument of GET_PRSCS_DGNS is 1 for the main diagnosis and 2 for the
            // concomitant one. The inner join to DIAGNS then drops courses for which no diagnosis
            // came back.
            if (s.Course)
              joins = QStringLiteral(" LEFT OUTER JOIN GET_PRSCS_DGNS(PrsCs.PRSCS_CD, 1, %1) G ON (1 = 1) INNER JOIN "
                                     "DIAGNS Ds ON (Ds.DSUN_CD = G.DSUN_CD)")
                          .arg(grp == 3 ? 1 : 2);
            else if (grp == 3)
              joins = QStringLiteral(" INNER JOIN DIAGNS Ds ON (Ds.DSUN_CD = PrsSl.DSUN_CD)");
            else {
              joins = QStringLiteral(" INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN VISITDS "
                                     "VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) INNER JOIN DIAGNS Ds ON (Ds.DSUN_CD = "
                                     "VisDS.DSUN_CD)");
              cond = QStringLiteral(" AND (VisDS.DSTP_CD = 2)");
            }
            group = QStringLiteral(" GROUP BY 1, 2");
            break;
          case 5:
            cols = QStringLiteral("%1.TPP_CD, Tp.TPP_NAME, COUNT(*)").arg(x);
            // The outer join keeps rows without a payment type; they are counted under an empty
            // key.
            joins = QStringLiteral(" LEFT OUTER JOIN TYPEPAY Tp ON (Tp.TPP_CD = %1.TPP_CD)").arg(x);
            group = QStringLiteral(" GROUP BY 1, 2");
            break;
          case 6:
            // Inner joins leave out patients without a privilege, and a patient with two valid
            // ones is counted in both rows, so this group need not add up to the number of cases.
            cols = QStringLiteral("Pv.PRVLG_CD, Pv.PRVLG_NAME, COUNT(*)");
            joins = QStringLiteral(" INNER JOIN PERSPRVLG Pp ON (Pp.PRS_CD = %1.PRS_CD) INNER JOIN PRVLG Pv ON (Pv.PRVLG_ID = "
                                   "Pp.PRVLG_ID)")
                        .arg(x);
            // The first day of a privilege counts and its last day does not: one ending on 10
            // March is not in force for a course started on 10 March. An open end means it is
            // still valid.
            cond = QStringLiteral(" AND (Pp.PRSPRVLG_DT_BEG <= %1) AND ((Pp.PRSPRVLG_DT_END IS NULL) OR "
                                  "(Pp.PRSPRVLG_DT_END > %1))")
                       .arg(start);
            group = QStringLiteral(" GROUP BY 1, 2");
            break;
          case 7:
            // A course stores its outcome itself, while a case takes it from the visit whose
            // service is marked as closing it.
            if (s.Course) {
              cols = QStringLiteral("PrsCs.ISHDZAB_ID, I.ISHDZAB_NAME, COUNT(*)");
              joins = QStringLiteral(" LEFT OUTER JOIN ISHODZAB I ON (I.ISHDZAB_ID = PrsCs.ISHDZAB_ID)");
            } else {
              cols = QStringLiteral("VisMd.ISHDZAB_ID, I.ISHDZAB_NAME, COUNT(*)");
              joins = QStringLiteral(" INNER JOIN VISITUSL VisUsl ON ((VisUsl.PRSSL_ID = PrsSl.PRSSL_ID) AND "
                                     "(VisUsl.PRSSL_CLOSED = 1)) INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = "
                                     "VisUsl.VISMD_CD) LEFT OUTER JOIN ISHODZAB I ON (I.ISHDZAB_ID = VisMd.ISHDZAB_ID)");
            }
            group = QStringLiteral(" GROUP BY 1, 2");
            break;
          case 9:
            // DISTINCT folds repeated records of the same disability group into one row per case.
            // The identifier is selected only to keep apart different cases with equal birth and
            // start dates; the loop does not read it.
            cols = QStringLiteral("DISTINCT %1, Prs.PRS_DT_BITH, %2, Inv.INV_ID").arg(s.Id(), start);
            joins = QStringLiteral(" INNER JOIN PERSON Prs ON (Prs.PRS_CD = %1.PRS_CD) INNER JOIN PERSINV Inv ON "
                                   "(Inv.PRS_CD = %1.PRS_CD)")
                        .arg(x);
            cond = QStringLiteral(" AND (Inv.PRSINV_DT_BEG <= %1) AND ((Inv.PRSINV_DT_END IS NULL) OR "
                                  "(Inv.PRSINV_DT_END > %1))")
                       .arg(start);
            break;
        }
        // The pieces bring their own leading spaces and " AND", and the grouping must come last,
        // after the filters.
        SqlText = QStringLiteral("SELECT ") + cols + QLatin1Char(' ') + s.From() + joins + s.Where() + cond + usl +
                  (s.Course ? podrCs : podrSl) + group;
        q->Close();
        q->SetSQL(SqlText);
        q->ParamByName(QStringLiteral("DT_BEG")).SetAsVariant(DtBeg);
        // Mirrors Where(): DT_END and GRP exist only in the course statements, DT_NEXT only in the
        // case ones.
        if (s.Course) {
          q->ParamByName(QStringLiteral("DT_END")).SetAsVariant(DtEnd);
          q->ParamByName(QStringLiteral("GRP")).SetAsVariant(si + 1);
        } else {
          q->ParamByName(QStringLiteral("DT_NEXT")).SetAsVariant(DtEnd.addDays(1));
        }
        q->Open();
        for (; !q->Eof(); q->Next()) {
          const QVariant a = q->Field(0)->Value(), b = q->Field(1)->Value();
          switch (grp) {
            case 2: {
              int code;
              QString label;
              GetAgeBand(a.toDate(), b.toDate(), code, label);
              // A row without an age band is left out of this group, whereas group 9 below still
              // counts it, with a null detail key and an empty label.
              if (code >= 0) Merge(grp, QString::number(code), VarNull(), label, s.Column, VarNull(), true);
              break;
            }
            case 8: {
              const QString key = GetAddrRegDescr(a, b);
              Merge(grp, key, VarNull(), key, s.Column, VarNull(), true);
              break;
            }
            case 9: {
              int code;
              QString label, inv;
              GetAgeBand(b.toDate(), q->Field(2)->Value().toDate(), code, label);
              const QVariant invId = q->Field(3)->Value();
              // Without the lookup service the name stays empty, but the row is counted all the
              // same, since the key is the identifier.
              if (gDtMdLookup) gDtMdLookup->GetInvName(invId, inv);
              Merge(grp, VarToStr(invId), code >= 0 ? QVariant(QString::number(code)) : VarNull(),
                    QStringLiteral("%1 (%2)").arg(inv, label), s.Column, VarNull(), true);
              break;
            }
            case 3:
            case 4:
              // The dotted code is for display only; the key remains the code as read from the
              // database.
              Merge(grp, VarToStr(a), VarNull(),
                    QStringLiteral("%1 %2").arg(DgnsCdDotted(VarToStr(a).trimmed()), VarToStr(b)), s.Column,
                    q->Field(2)->Value(), false);
              break;
            case 7:
              Merge(grp, VarToStr(a), VarNull(), QStringLiteral("%1 %2").arg(VarToStr(a), VarToStr(b)), s.Column,
                    q->Field(2)->Value(), false);
              break;
            default:
              Merge(grp, VarToStr(a), VarNull(), VarToStr(b), s.Column, q->Field(2)->Value(), false);
          }
        }
        q->Close();
        frmIndic->StepIt();
      }
    }
    // Every group shows its header row.
    for (int grp = 1; grp <= 9; ++grp) {
      // A group that got no rows receives one with a null key and null counters, so that its title
      // still has a record to print from.
      if (clDSSel->Locate(QStringLiteral("GRP_ID"), grp)) continue;
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("GRP_ID"))->SetValue(grp);
      clDSSel->FieldByName(QStringLiteral("GRP_DESCR"))->SetValue(QString::fromUtf8(kCaseDistribGroups[grp - 1]));
      clDSSel->Post();
    }
    // Sorting brings the rows of a group together. PRM_CD is text, and the band codes "0" to "5"
    // have one digit, so they keep their age order.
    clDSSel->SetIndexFieldNames(QStringLiteral("GRP_ID;PRM_CD;PRM_CD_DET"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepPrsCaseDistrib::GetRepTitle(QString& title) {
  title = QStringLiteral("Распределение случаев лечения за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

// Uses the same flags and identifier lists that BuildDataSet turns into SQL conditions, so the
// printed filter matches the applied one.
void TRepPrsCaseDistrib::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Услуга: %1; Подразделение: %2")
              .arg(RepFilterDescr(*AppProcObj, 46, IsPrmUslChecked, UslIdSet),
                   RepFilterDescr(*AppProcObj, 24, IsPrmPodrChecked, PodrIdSet));
}
