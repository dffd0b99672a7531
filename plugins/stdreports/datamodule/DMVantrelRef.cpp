// Reference-book prints, places of work and districts: nine builders
// without parameters.
#include "ClientDataSet.h"
#include "DMAddr.h"
#include "DMLookup.h"
#include "DMVantrel.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <map>
#include <tuple>

namespace {
// A plain print: the statement loaded into clDSSel, the title set.
TClientDataSet* VantrelPlainRefPrint(TDtMdVantrel& dm, const QString& sql, const QString& title) {
  // The title is set only after the statement has loaded, so a print whose statement throws leaves
  // the former title in place. The reference prints that need no work on their rows go through
  // here.
  return dm.RunBuilder(2, [&](TfrmIndic& indic) {
    dm.OpenSel(sql, indic);
    indic.StepIt();
    dm.SetRepTitle(title);
    return dm.clDSSel;
  });
}

// Trimming makes a value of blanks alone count as absent, so the isEmpty tests below do not print
// a prefix for it.
QString VantrelTrimmedText(const QVariant& v) { return VarToStr(v).trimmed(); }

// One house of a district as the list prints it: number and letter, the
// building after " крп." and the structure after " стр.", each prefix only
// when its number or letter is given; followed by ", ".
QString VantrelHouseText(const TDataSet& q) {
  // House 12 with letter "а", building number 3 and structure letter "Б" gives "12а крп.3 стр.Б,
  // ". The four parts of building and structure are read first because each prefix depends on a
  // pair of them.
  const QString crpsNmb = VantrelTrimmedText(q.FieldValue(QStringLiteral("UCHAH_CRPS_NMB")));
  const QString crpsLit = VantrelTrimmedText(q.FieldValue(QStringLiteral("UCHAH_CRPS_LIT")));
  const QString strnNmb = VantrelTrimmedText(q.FieldValue(QStringLiteral("UCHAH_STRN_NMB")));
  const QString strnLit = VantrelTrimmedText(q.FieldValue(QStringLiteral("UCHAH_STRN_LIT")));
  // Either half of the pair is enough for the prefix: a building known only by its letter still
  // prints as " крп." and that letter.
  const QString crps = (!crpsNmb.isEmpty() || !crpsLit.isEmpty()) ? QStringLiteral(" крп.") : QString();
  const QString strn = (!strnNmb.isEmpty() || !strnLit.isEmpty()) ? QStringLiteral(" стр.") : QString();
  // The house number alone is taken untrimmed. The text carries its own separator, so the caller
  // can append houses one after another without testing for the first.
  return VarToStr(q.FieldValue(QStringLiteral("UCHAH_HS_NMB"))) +
         VantrelTrimmedText(q.FieldValue(QStringLiteral("UCHAH_HS_LIT"))) + crps + crpsNmb + crpsLit + strn +
         strnNmb + strnLit + QStringLiteral(", ");
}
}  // namespace

// This list goes straight to RunBuilder with one step instead of the two of the plain prints, and
// its title is given as it stands, without VantrelRefTitle.
TClientDataSet* TDtMdVantrel::GetJobLstDS() {
  return RunBuilder(1, [&](TfrmIndic& indic) {
    OpenSel(QStringLiteral("SELECT JOB_ID, JOB_CD_JOIN, JOB_NAME_JOIN FROM JOB ORDER BY JOB_NAME_JOIN"), indic,
            false);
    SetRepTitle(QStringLiteral("Место работы"));
    return clDSSel;
  });
}

// One row per doctor, service and DOCTUSLCF record. All joins are inner, so a doctor without
// services, or a service of the doctor without such a record, does not appear. The date ends the
// sort order, which puts the records of one service in time order.
TClientDataSet* TDtMdVantrel::GetRefDoctUslCfDS() {
  return VantrelPlainRefPrint(
      *this,
      QStringLiteral(
          "SELECT D.DOCT_CD, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
          "Cf.DOCTUSLCF_DT, Cf.DOCTUSLCF_SLRY, Cf.DOCTUSLCF_PREM, Cf.DOCTUSLCF_MDCM FROM DOCT D "
          "INNER JOIN DOCTUSL DU ON (DU.DOCT_ID = D.DOCT_ID) INNER JOIN USL U ON (U.USL_CD = DU.USL_ID) "
          "INNER JOIN DOCTUSLCF Cf ON ((Cf.DOCT_ID = DU.DOCT_ID) AND (Cf.USL_ID = DU.USL_ID)) "
          "ORDER BY D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, U.USL_CD_JOIN, Cf.DOCTUSLCF_DT"),
      VantrelRefTitle(QStringLiteral("Услуга врача")));
}

// DIAGNS is joined twice, once for each code of the pair, and the second name needs its alias
// because both columns are called DS_NAME_JOIN. A pair drops out when either code is missing from
// DIAGNS.
TClientDataSet* TDtMdVantrel::GetRefDSSmlrDS() {
  return VantrelPlainRefPrint(
      *this,
      QStringLiteral("SELECT S.DSUN_CD, S.DSUN_CD_SMLR, Ds.DS_NAME_JOIN, DsSmlr.DS_NAME_JOIN AS DS_NAME_JOIN_SMLR "
                     "FROM DSSMLR S INNER JOIN DIAGNS Ds ON (Ds.DSUN_CD = S.DSUN_CD) "
                     "INNER JOIN DIAGNS DsSmlr ON (DsSmlr.DSUN_CD = S.DSUN_CD_SMLR) "
                     "ORDER BY S.DSUN_CD, S.DSUN_CD_SMLR"),
      VantrelRefTitle(QStringLiteral("Подобный диагноз")));
}

// The outer join keeps a company whose region code is empty or unknown; its region columns are
// then null.
TClientDataSet* TDtMdVantrel::GetRefInsCmpDS() {
  return VantrelPlainRefPrint(
      *this,
      QStringLiteral("SELECT I.INSC_CD, I.INSC_CDE, I.INSC_NAME, I.RGN_CD, I.INSC_OGRN, I.INSC_ADDR, I.INSC_BANK, "
                     "I.INSC_CDE_PRVLG, R.RGN_NAME, R.RGN_SOCR, R.RGN_OKATO FROM INSCOMP I "
                     "LEFT OUTER JOIN REGION R ON (R.RGN_CD = I.RGN_CD) ORDER BY I.RGN_CD, I.INSC_CDE"),
      VantrelRefTitle(QStringLiteral("Страховая компания")));
}

// MDSPC_ID is not selected, so DISTINCT folds specialties that agree in all the printed columns
// into one row. Adding the id to the columns would bring them back as repeated lines.
TClientDataSet* TDtMdVantrel::GetRefMdSpcDS() {
  return VantrelPlainRefPrint(
      *this,
      QStringLiteral("SELECT DISTINCT M.MDSPC_CD_V021, M.MDSPC_NAME, M.MDSPC_DT_BEG, M.MDSPC_DT_END, M.PRFMD_ID, "
                     "P.PRFMD_NAME FROM MEDSPEC M LEFT OUTER JOIN PRFMED P ON (P.PRFMD_ID = M.PRFMD_ID) "
                     "ORDER BY M.MDSPC_CD_V021, M.MDSPC_NAME"),
      VantrelRefTitle(QStringLiteral("Специализация")));
}

// One row per item of a programme. A programme without items still gives one row with null item
// columns, and its C_PRGUSLITM_SM is null too, as a product with null is null. An item of price
// 250 and quantity 3 gives 750.
TClientDataSet* TDtMdVantrel::GetRefPrgUslDS() {
  return VantrelPlainRefPrint(
      *this,
      QStringLiteral("SELECT DISTINCT P.PRGUSL_ID, P.PRGUSL_CD, P.PRGUSL_NAME, P.PRGUSL_DT, I.USL_ID, "
                     "I.PRGUSLITM_QTTY, I.PRGUSLITM_PRICE, I.TPP_ID, U.USL_CD_JOIN, U.USL_NAME_JOIN, T.TPP_NAME, "
                     "(I.PRGUSLITM_PRICE * I.PRGUSLITM_QTTY) AS C_PRGUSLITM_SM FROM PROGRAMUSL P "
                     "LEFT OUTER JOIN PROGRAMUSLITM I ON (I.PRGUSL_ID = P.PRGUSL_ID) "
                     "LEFT OUTER JOIN USL U ON (U.USL_CD = I.USL_ID) "
                     "LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = I.TPP_ID) ORDER BY P.PRGUSL_CD, U.USL_CD_JOIN"),
      VantrelRefTitle(QStringLiteral("Программа услуг")));
}

// A type gives one row for each of its parameter rows, or a single row with null parameter columns
// if it has none. The WHERE tests only a column of T: a condition there on one of the joined
// tables would drop the types without a match.
TClientDataSet* TDtMdVantrel::GetRefOssidTpDS() {
  // The parameter row's kind code would repeat OSSIDTP_CD: it comes as OSSIDTP_CD_PRM.
  return VantrelPlainRefPrint(
      *this,
      QStringLiteral(
          "SELECT T.OSSIDTP_CD, T.OSSIDTP_NAME, T.OSSIDTPCRT_ID, T.OSSIDTP_SNILS_REQ, T.OSSIDTP_ENABLED, "
          "Crt.OSSIDTPCRT_PRTY, Crt.OSSIDTPCRT_NAME, Crt.OSSIDTPCRT_CHECKED, T.USLTP_ID, Prm.OSSIDTPPRM_ID, "
          "Prm.OSSIDTP_CD AS OSSIDTP_CD_PRM, Prm.DSUN_CD, Prm.USL_ID, Prm.SCST_ID, Prm.PRVLG_ID, "
          "Prm.VIS_AGE_EXT_BEG, Prm.VIS_AGE_EXT_END, Prm.USLGRP_CD, Prm.PRS_SEX, Prm.VISGL_CD, Ds.DS_NAME_JOIN, "
          "U.USL_CD_JOIN, U.USL_NAME, Sc.SCST_CD, Sc.SCST_NAME, Pv.PRVLG_CD, Pv.PRVLG_NAME, G.USLGRP_NAME, "
          "Vg.VISGL_NAME FROM OSSIDTYPE T "
          "LEFT OUTER JOIN OSSIDTPCRIT Crt ON (Crt.OSSIDTPCRT_ID = T.OSSIDTPCRT_ID) "
          "LEFT OUTER JOIN OSSIDTPPRM Prm ON (Prm.OSSIDTP_CD = T.OSSIDTP_CD) "
          "LEFT OUTER JOIN DIAGNS Ds ON (Ds.DSUN_CD = Prm.DSUN_CD) "
          "LEFT OUTER JOIN USL U ON (U.USL_CD = Prm.USL_ID) "
          "LEFT OUTER JOIN SOCST Sc ON (Sc.SCST_ID = Prm.SCST_ID) "
          "LEFT OUTER JOIN PRVLG Pv ON (Pv.PRVLG_ID = Prm.PRVLG_ID) "
          "LEFT OUTER JOIN USLGRP G ON (G.USLGRP_CD = Prm.USLGRP_CD) "
          "LEFT OUTER JOIN VISGOAL Vg ON (Vg.VISGL_CD = Prm.VISGL_CD) "
          "WHERE (T.OSSIDTP_ENABLED = 1) ORDER BY Crt.OSSIDTPCRT_PRTY, T.OSSIDTP_CD, Prm.OSSIDTPPRM_ID"),
      VantrelRefTitle(QStringLiteral("Вид реестра")));
}

// The statement supplies empty typed columns for the running number and the two names, and one
// pass over the loaded table fills them. The same pass blanks the code and name on every row of a
// doctor but the first, so that the print shows them once.
TClientDataSet* TDtMdVantrel::GetRefDoctDS() {
  // The test on DOCTPODR_DT_END stands in WHERE, behind the outer joins. It keeps open assignments
  // and doctors or specialties with no assignment at all, but a specialty whose assignments have
  // all ended gives no row.
  return RunBuilder(2, [&](TfrmIndic& indic) {
    // Ordered to the doctor's id, so the rows of one doctor stay together
    // (namesakes included); the education type is that of the specialty.
    OpenSel(QStringLiteral(
                "SELECT DISTINCT D.DOCT_ID, D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, D.DOCT_CD, "
                "Dp.DOCTPODR_DT_BEG, Dp.DOCTPODR_DT_END, D.MEDCTG_ID, M.MDEDCTNTP_ID, M.MDSPC_CD_V021, "
                "M.MDSPC_NAME, P.PODR_CD_JOIN, P.PODR_NAME_JOIN, CAST(NULL AS INTEGER) AS REC_NMB, "
                "CAST(NULL AS VARCHAR(24)) AS C_MEDCTG_NAME, CAST(NULL AS VARCHAR(40)) AS C_MDEDCTNTP_NAME "
                "FROM DOCT D LEFT OUTER JOIN DOCTSPEC S ON (S.DOCT_ID = D.DOCT_ID) "
                "LEFT OUTER JOIN MEDSPEC M ON (M.MDSPC_ID = S.MDSPC_ID) "
                "LEFT OUTER JOIN DOCTPODR Dp ON (Dp.DOCTSPC_ID = S.DOCTSPC_ID) "
                "LEFT OUTER JOIN PODR P ON (P.PODR_ID = Dp.PODR_ID) WHERE (Dp.DOCTPODR_DT_END IS NULL) "
                "ORDER BY D.DOCT_SURNAME, D.DOCT_NAME, D.DOCT_PATRONYMIC, D.DOCT_ID"),
            indic);
    TClientDataSet& ds = *clDSSel;
    int recNmb = 0;
    // A start value for "no doctor yet": the first row must differ from it to get number 1.
    QVariant prevId = -1;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      // Declared inside the loop so that a row for which the look-up finds nothing does not
      // inherit the names of the row before. Without gDtMdLookup both stay empty and are stored as
      // null.
      QString ctg, edctnTp;
      if (gDtMdLookup) {
        gDtMdLookup->GetMedCtgName(ds.FieldValue(QStringLiteral("MEDCTG_ID")), ctg);
        gDtMdLookup->GetMdEdctnTpName(ds.FieldValue(QStringLiteral("MDEDCTNTP_ID")), edctnTp);
      }
      // DOCT_ID is never blanked, unlike the code and the names, so the comparison with the
      // previous row works on every row of a doctor.
      const QVariant id = ds.FieldValue(QStringLiteral("DOCT_ID"));
      ds.Edit();
      ds.FieldByName(QStringLiteral("C_MEDCTG_NAME"))->SetValue(ctg.isEmpty() ? VarNull() : QVariant(ctg));
      ds.FieldByName(QStringLiteral("C_MDEDCTNTP_NAME"))->SetValue(edctnTp.isEmpty() ? VarNull() : QVariant(edctnTp));
      // Relies on the sort order that ends in DOCT_ID. For rows with the ids 7, 7, 9 the numbers
      // become 1, empty, 2, and the second row loses its code and name.
      if (id == prevId) {
        for (const char* name : {"DOCT_CD", "DOCT_SURNAME", "DOCT_NAME", "DOCT_PATRONYMIC"})
          ds.FieldByName(QString::fromLatin1(name))->Clear();
      } else {
        ds.FieldByName(QStringLiteral("REC_NMB"))->SetValue(++recNmb);
      }
      ds.Post();
      prevId = id;
    }
    ds.First();
    indic.StepIt();
    SetRepTitle(VantrelRefTitle(QStringLiteral("Врач")));
    return clDSSel;
  });
}

// Reads one row per house through IBqryTmp, folds the houses of a street into one row in memory,
// and writes the result to clDSSel. The table is created by hand here because its columns are not
// those of the statement.
TClientDataSet* TDtMdVantrel::GetUchAddrDS() {
  return RunBuilder(2, [&](TfrmIndic& indic) {
    TClientDataSet& ds = *clDSSel;
    VantrelClearTable(ds);
    // The sizes of the text fields are repeated as the cut lengths in the writing loop below;
    // change both together.
    ds.FieldDefs.Add(QStringLiteral("PODR_CD_JOIN"), ftString, 32);
    ds.FieldDefs.Add(QStringLiteral("PODR_NAME_JOIN"), ftString, 240);
    ds.FieldDefs.Add(QStringLiteral("UCH_CD"), ftSmallint);
    ds.FieldDefs.Add(QStringLiteral("ADDR_ID"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("STRT_ID"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("UCH_NAME"), ftString, 32);
    ds.FieldDefs.Add(QStringLiteral("UCHA_ADDR_DESCR"), ftString, 240);
    ds.FieldDefs.Add(QStringLiteral("UCHADDRHS_LST"), ftString, 480);
    ds.CreateDataSet();
    ds.SetLogChanges(false);

    // The outer joins keep a district without houses, which then gives one row with empty address
    // columns. The sort by UCHAH_HS_KEY within a street decides the order in which the houses are
    // strung together.
    SqlText = QStringLiteral(
        "SELECT P.PODR_CD_JOIN, P.PODR_NAME_JOIN, U.UCH_CD, U.UCH_NAME, H.ADDR_ID, H.STRT_ID, K.KLADR_DESCR, "
        "S.NAME AS STRT_NAME, S.SOCR AS STRT_SOCR, H.UCHAH_HS_NMB, H.UCHAH_HS_LIT, H.UCHAH_CRPS_NMB, "
        "H.UCHAH_CRPS_LIT, H.UCHAH_STRN_NMB, H.UCHAH_STRN_LIT FROM UCH U "
        "LEFT OUTER JOIN PODR P ON (P.PODR_ID = U.PODR_ID) LEFT OUTER JOIN UCHADDRHS H ON (H.UCH_CD = U.UCH_CD) "
        "LEFT OUTER JOIN KLADR K ON (K.ADDR_ID = H.ADDR_ID) LEFT OUTER JOIN STRT S ON (S.STRT_ID = H.STRT_ID) "
        "ORDER BY U.UCH_CD, K.KLADR_DESCR, S.NAME, H.UCHAH_HS_KEY");
    IBqryTmp->Close();
    IBqryTmp->SetSQL(SqlText);
    IBqryTmp->Open();
    indic.StepIt();
    // One row per department code, district, locality and street (an empty
    // value matching an empty one), in the order first met; the houses
    // gather in it.
    struct TUchRow {
      // Kept as variants, not as text or numbers, so that a null read from the query is written as
      // null and not as an empty text or 0.
      QVariant PodrCd, PodrName, UchCd, AddrId, StrtId, UchName;
      QString AddrDescr, Houses;
    };
    using TKey = std::tuple<QString, QString, QString, QString>;
    // Holds positions in rows and not pointers, because the vector moves its elements when it
    // grows.
    std::map<TKey, std::size_t> rowOfKey;
    std::vector<TUchRow> rows;
    TIBQuery& q = *IBqryTmp;
    for (q.First(); !q.Eof(); q.Next()) {
      const TKey key{VarToStr(q.FieldValue(QStringLiteral("PODR_CD_JOIN"))),
                     VarToStr(q.FieldValue(QStringLiteral("UCH_CD"))),
                     VarToStr(q.FieldValue(QStringLiteral("ADDR_ID"))),
                     VarToStr(q.FieldValue(QStringLiteral("STRT_ID")))};
      // The size of rows before the append is the position the new row will get: the third
      // distinct key is stored with 2, and emplace_back then creates element 2. For a known key
      // emplace changes nothing and gives back the old position.
      auto [it, isNew] = rowOfKey.emplace(key, rows.size());
      if (isNew) rows.emplace_back();
      TUchRow& r = rows[it->second];
      // Assigned again for every house of the key. The two names are not part of the key, so the
      // last row read decides them.
      r.PodrCd = q.FieldValue(QStringLiteral("PODR_CD_JOIN"));
      r.PodrName = q.FieldValue(QStringLiteral("PODR_NAME_JOIN"));
      r.UchCd = q.FieldValue(QStringLiteral("UCH_CD"));
      r.UchName = q.FieldValue(QStringLiteral("UCH_NAME"));
      r.AddrId = q.FieldValue(QStringLiteral("ADDR_ID"));
      r.StrtId = q.FieldValue(QStringLiteral("STRT_ID"));
      // Composed from the current row of q, so it has to be taken before the loop moves on.
      r.AddrDescr = TDtMdAddr::GetKladrDescrText(&q);
      // "5, " and "7а, " grow to "5, 7а, " in the order of the statement.
      r.Houses += VantrelHouseText(q);
    }
    q.Close();
    // Null passes through unchanged; other values become text cut to the size of the field.
    auto text = [](const QVariant& v, int size) { return VarIsNull(v) ? v : QVariant(VarToStr(v).left(size)); };
    for (const TUchRow& r : rows) {
      ds.Append();
      ds.FieldByName(QStringLiteral("PODR_CD_JOIN"))->SetValue(text(r.PodrCd, 32));
      ds.FieldByName(QStringLiteral("PODR_NAME_JOIN"))->SetValue(text(r.PodrName, 240));
      ds.FieldByName(QStringLiteral("UCH_CD"))->SetValue(r.UchCd);
      ds.FieldByName(QStringLiteral("UCH_NAME"))->SetValue(text(r.UchName, 32));
      ds.FieldByName(QStringLiteral("ADDR_ID"))->SetValue(r.AddrId);
      ds.FieldByName(QStringLiteral("STRT_ID"))->SetValue(r.StrtId);
      ds.FieldByName(QStringLiteral("UCHA_ADDR_DESCR"))->SetValue(r.AddrDescr.left(240));
      ds.FieldByName(QStringLiteral("UCHADDRHS_LST"))->SetValue(r.Houses.left(480));
      ds.Post();
    }
    // The sort replaces the order first met: department, then district, then address text. It is
    // set after the rows are written, so appending does not depend on it.
    ds.SetIndexFieldNames(QStringLiteral("PODR_CD_JOIN;UCH_CD;UCHA_ADDR_DESCR"));
    ds.First();
    indic.StepIt();
    SetRepTitle(QStringLiteral("Список участков"));
    return clDSSel;
  });
}
