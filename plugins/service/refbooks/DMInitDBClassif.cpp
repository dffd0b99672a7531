// The identifier-keyed classifiers of the regulated reference books: each
// row found by its published key is updated, any other inserted. Rows are
// read by the pure row reader; every value reaches the database bound.
#include "DMInitDB.h"

#include <QDate>

#include "Exceptions.h"
#include "RefLoadFrame.h"
#include "RefRowReader.h"
#include "VarUtils.h"

namespace {
using K = TRefFldKind;

// A classifier that follows the frame: the first value is the key.
struct TRefClassifBook {
  const char* Table;
  const char* RowTag;
  bool Attrs;
  bool RootCheck;
  std::vector<TRefFld> Flds;
  std::vector<const char*> Cols;  // one per value
  const char* IdCol;              // returned by the look-up; the update is chosen by it
  std::vector<int> Upd;           // the values an update sets
  const char* InsExtraCols = "";  // constant columns of an insert
  const char* InsExtraVals = "";
};

const TRefClassifBook cRefBookO001{"RCCW", "zap", false, true,
    {{"KOD", K::Text}, {"NAME11", K::Split}, {"ALFA2", K::Text}, {"ALFA3", K::Text}},
    {"RCCW_CD", "RCCW_NAME_SH", "RCCW_NAME", "RCCW_CD_SMB_2", "RCCW_CD_SMB_3"}, "RCCW_CD", {1, 2, 3, 4}};
const TRefClassifBook cRefBookV010{"PAYMETHOD", "zap", false, false,
    {{"IDSP", K::Int}, {"SPNAME", K::Text, 128}, {"DATEBEG", K::DateReq}, {"DATEEND", K::Date}},
    {"PYMETH_ID", "PYMETH_NAME", "PYMETH_DT_BEG", "PYMETH_DT_END"}, "PYMETH_ID", {1, 2, 3}};
const TRefClassifBook cRefBookF008{"POLICYTP", "zap", false, false, {{"IDDOC", K::Int}, {"DOCNAME", K::Text, 128}},
    {"PLCYTP_ID", "PLCYTP_NAME"}, "PLCYTP_ID", {1}};
const TRefClassifBook cRefBookV020{"PRFBED", "zap", false, false,
    {{"IDK_PR", K::Int}, {"K_PRNAME", K::Text, 240}, {"DATEBEG", K::Date}, {"DATEEND", K::Date}},
    {"PRFBD_ID", "PRFBD_NAME", "PRFBD_DT_BEG", "PRFBD_DT_END"}, "PRFBD_ID", {1, 3}};
const TRefClassifBook cRefBookV002{"PRFMED", "zap", false, true,
    {{"IDPR", K::Int}, {"PRNAME", K::Text, 320}, {"DATEBEG", K::Date}, {"DATEEND", K::Date}},
    {"PRFMD_ID", "PRFMD_NAME", "PRFMD_DT_BEG", "PRFMD_DT_END"}, "PRFMD_ID", {1, 3}};
const TRefClassifBook cRefBookT004{"PRVLG", "REC", true, false, {{"PRVLG_CD", K::Text}, {"PRVLG_NAME", K::Text, 240}},
    {"PRVLG_CD", "PRVLG_NAME"}, "PRVLG_ID", {1}, ", PRVLG_ID", ", NULL"};
const TRefClassifBook cRefBookV009{"RSLTOBR", "zap", false, true,
    {{"IDRMP", K::Int}, {"RMPNAME", K::Text, 320}, {"DL_USLOV", K::Int}, {"DATEBEG", K::Date}, {"DATEEND", K::Date}},
    {"RSLTOBR_ID", "RSLTOBR_NAME", "USLGRP_ID", "RSLTOBR_DT_BEG", "RSLTOBR_DT_END"}, "RSLTOBR_ID", {1, 4}};
const TRefClassifBook cRefBookV017{"RSLTSLUCHDISP", "zap", false, false,
    {{"IDDR", K::IntOpt}, {"DRNAME", K::Text}, {"DATEBEG", K::Date}, {"DATEEND", K::Date}},
    {"RSLTSLDSP_ID", "RSLTSLDSP_NAME", "RSLTSLDSP_DT_BEG", "RSLTSLDSP_DT_END"}, "RSLTSLDSP_ID", {1, 2, 3}};
const TRefClassifBook cRefBookV006{"USLGRP", "zap", false, false, {{"IDUMP", K::Int}, {"UMPNAME", K::Text, 64}},
    {"USLGRP_CD", "USLGRP_NAME"}, "USLGRP_CD", {1}, ", USLGRP_FIRST_LAST_ONE_DAY, USLGRP_PRSCS_DT_SEL", ", 0, 0"};
const TRefClassifBook cRefBookV014{"MEDHLPFRM", "zap", false, true,
    {{"IDFRMMP", K::Int}, {"FRMMPNAME", K::Text, 240}, {"DATEBEG", K::DateToday}, {"DATEEND", K::Date}},
    {"MDHLPFRM_ID", "MDHLPFRM_NAME", "MDHLPFRM_DT_BEG", "MDHLPFRM_DT_END"}, "MDHLPFRM_ID", {1, 2, 3}};

const std::vector<TRefFld> cRefFldsV025 = {
    {"IDPC", K::Text}, {"N_PC", K::Text, 64}, {"DATEBEG", K::Date}, {"DATEEND", K::Date}};
const std::vector<TRefFld> cRefFldsT002 = {{"SPCOCCUR_CD", K::Int, 0, true},          {"SPCOCCUR_NAME", K::Text, 128, true},
                                           {"SPCOCCUR_DT_BEG", K::DateReq, 0, true},  {"SPCOCCUR_DT_END", K::Date},
                                           {"SPCOCCUR_REQ", K::Int, 0, true},         {"SPCOCCUR_ONCSUSP_END", K::Int, 0, true},
                                           {"SPCOCCUR_PODUSH", K::Int, 0, true},      {"SPCOCCUR_CD", K::Text}};

QString refClsParam(int i) { return QStringLiteral("P%1").arg(i); }
}  // namespace

namespace {
// The statements of a frame classifier, built once per load.
struct TRefClassifSql {
  QString Find, Update, Insert;
  explicit TRefClassifSql(const TRefClassifBook& b) {
    Find = QStringLiteral("SELECT %1 FROM %2 WHERE (%3 = :P0)").arg(QLatin1String(b.IdCol), QLatin1String(b.Table),
                                                                      QLatin1String(b.Cols[0]));
    QStringList sets;
    for (int i : b.Upd) sets << QStringLiteral("%1 = :%2").arg(QLatin1String(b.Cols[i]), refClsParam(i));
    Update = QStringLiteral("UPDATE %1 SET %2 WHERE (%3 = :ID)").arg(QLatin1String(b.Table), sets.join(QStringLiteral(", ")),
                                                                      QLatin1String(b.IdCol));
    QStringList cols, vals;
    for (int i = 0; i < int(b.Cols.size()); ++i) {
      cols << QLatin1String(b.Cols[i]);
      vals << QLatin1Char(':') + refClsParam(i);
    }
    Insert = QStringLiteral("INSERT INTO %1 (%2%3) VALUES (%4%5)")
                 .arg(QLatin1String(b.Table), cols.join(QStringLiteral(", ")), QLatin1String(b.InsExtraCols),
                      vals.join(QStringLiteral(", ")), QLatin1String(b.InsExtraVals));
  }
};
}  // namespace

#define CORVINA_REF_CLASSIF(Method, Book)                                                                              \
  bool TDtMdInitDB::Method(const QString& fileName) {                                                                  \
    return RefLoad(fileName, QStringLiteral("packet"), Book.RootCheck, [&](TXmlNode* root) {                          \
      const TRefClassifSql sql(Book);                                                                                  \
      RefReadRows(root, Book.RowTag, Book.Attrs, Book.Flds, fileName, [&](const TRefRow& row) {                        \
        if (VarIsClear(row[0])) return; /* a row without its key */                                                   \
        const QVariant id = Value(sql.Find, {{QStringLiteral("P0"), row[0]}});                                         \
        if (VarIsClear(id)) {                                                                                          \
          TSqlParams params;                                                                                           \
          for (int i = 0; i < int(row.size()); ++i) params.emplace_back(refClsParam(i), row[i]);                       \
          Exec(sql.Insert, params);                                                                                    \
          ++Inserted;                                                                                                  \
        } else {                                                                                                       \
          TSqlParams params{{QStringLiteral("ID"), id}};                                                               \
          for (int i : Book.Upd) params.emplace_back(refClsParam(i), row[i]);                                          \
          Exec(sql.Update, params);                                                                                    \
          ++Updated;                                                                                                   \
        }                                                                                                              \
      });                                                                                                              \
    });                                                                                                                \
  }

CORVINA_REF_CLASSIF(LoadO001, cRefBookO001)
CORVINA_REF_CLASSIF(LoadV010, cRefBookV010)
CORVINA_REF_CLASSIF(LoadF008, cRefBookF008)
CORVINA_REF_CLASSIF(LoadV020, cRefBookV020)
CORVINA_REF_CLASSIF(LoadV002, cRefBookV002)
CORVINA_REF_CLASSIF(LoadT004, cRefBookT004)
CORVINA_REF_CLASSIF(LoadV009, cRefBookV009)
CORVINA_REF_CLASSIF(LoadV017, cRefBookV017)
CORVINA_REF_CLASSIF(LoadV006, cRefBookV006)
CORVINA_REF_CLASSIF(LoadV014, cRefBookV014)
#undef CORVINA_REF_CLASSIF

// Visit goals: keyed by the V025 code under an internal code of their own;
// the goals the file no longer holds are closed afterwards.
bool TDtMdInitDB::LoadV025(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    QStringList codes;
    QVariant lastBeg = VarNull();
    RefReadRows(root, "zap", false, cRefFldsV025, fileName, [&](const TRefRow& row) {
      codes << row[0].toString();
      lastBeg = row[2];
      const TSqlParams params{{QStringLiteral("CD"), row[0]}, {QStringLiteral("NAME"), row[1]},
                              {QStringLiteral("BEG"), row[2]}, {QStringLiteral("END"), row[3]}};
      if (!VarIsClear(Value(QStringLiteral("SELECT VISGL_CD FROM VISGOAL WHERE (VISGL_CD_V025 = :CD)"),
                            {{QStringLiteral("CD"), row[0]}}))) {
        Exec(QStringLiteral("UPDATE VISGOAL SET VISGL_NAME = :NAME, VISGL_DT_BEG = :BEG, VISGL_DT_END = :END "
                            "WHERE (VISGL_CD_V025 = :CD)"),
             params);
        ++Updated;
      } else {
        const QVariant maxCd = Value(QStringLiteral("SELECT MAX(VISGL_CD) FROM VISGOAL"), {});
        TSqlParams ins = params;
        ins.emplace_back(QStringLiteral("VCD"), VarIsClear(maxCd) ? 1 : maxCd.toInt() + 1);
        Exec(QStringLiteral("INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_CD_V025, VISGL_DT_BEG, VISGL_DT_END) "
                            "VALUES (:VCD, :NAME, :CD, :BEG, :END)"),
             ins);
        ++Inserted;
      }
    });
    if (codes.isEmpty()) return;
    // Every code of the file is a bound parameter of the closing list.
    TSqlParams params{{QStringLiteral("BEG"), QDate(2000, 1, 1)},
                      {QStringLiteral("END"), VarIsClear(lastBeg) ? VarNull() : QVariant(lastBeg.toDate().addDays(-1))}};
    QStringList names;
    for (int i = 0; i < codes.size(); ++i) {
      names << QStringLiteral(":C%1").arg(i);
      params.emplace_back(QStringLiteral("C%1").arg(i), codes[i]);
    }
    Exec(QStringLiteral("UPDATE VISGOAL SET VISGL_DT_BEG = :BEG, VISGL_DT_END = :END "
                        "WHERE (VISGL_CD_V025 IS NOT NULL) AND (VISGL_CD_V025 NOT IN (%1))")
             .arg(names.join(QStringLiteral(", "))),
         params);
  });
}

// Special-case codes: one row per code and begin date, of service kind 1.
bool TDtMdInitDB::LoadT002(const QString& fileName) {
  return RefLoad(fileName, QStringLiteral("packet"), false, [&](TXmlNode* root) {
    RefReadRows(root, "SPCOCCUR_REC", true, cRefFldsT002, fileName, [&](const TRefRow& row) {
      const QVariant id = Value(QStringLiteral("SELECT SPCOCCUR_ID FROM SPCOCCURENCE WHERE (USLTP_ID = 1) AND "
                                               "(CAST(SPCOCCUR_CD AS SMALLINT) = :CD) AND (SPCOCCUR_DT_BEG = :BEG)"),
                                {{QStringLiteral("CD"), row[0]}, {QStringLiteral("BEG"), row[2]}});
      TSqlParams params{{QStringLiteral("NAME"), row[1]}, {QStringLiteral("BEG"), row[2]}, {QStringLiteral("END"), row[3]},
                        {QStringLiteral("REQ"), row[4]},  {QStringLiteral("ONC"), row[5]}, {QStringLiteral("POD"), row[6]}};
      if (VarIsClear(id)) {
        params.emplace_back(QStringLiteral("CD"), row[7]);  // the code as written
        Exec(QStringLiteral("INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, USLTP_ID, SPCOCCUR_CD, SPCOCCUR_NAME, SPCOCCUR_DT_BEG, "
                            "SPCOCCUR_DT_END, SPCOCCUR_REQ, SPCOCCUR_ONCSUSP_END, SPCOCCUR_PODUSH) "
                            "VALUES (NULL, 1, :CD, :NAME, :BEG, :END, :REQ, :ONC, :POD)"),
             params);
        ++Inserted;
      } else {
        params.emplace_back(QStringLiteral("ID"), id);
        Exec(QStringLiteral("UPDATE SPCOCCURENCE SET SPCOCCUR_NAME = :NAME, SPCOCCUR_DT_BEG = :BEG, SPCOCCUR_DT_END = :END, "
                            "SPCOCCUR_REQ = :REQ, SPCOCCUR_ONCSUSP_END = :ONC, SPCOCCUR_PODUSH = :POD "
                            "WHERE (SPCOCCUR_ID = :ID)"),
             params);
        ++Updated;
      }
    });
  });
}
