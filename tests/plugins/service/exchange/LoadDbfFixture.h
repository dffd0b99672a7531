#pragma once
// The block DBF load's fixture: a database with one institution (5, the
// active one), its department 31, doctors 12345 and 22222 of specialty 76,
// services, operations and small books; block rows as maps, written in the
// registry's block layout and read back as the service operation reads them.
#include "ClientDataSet.h"
#include "DMFileDBF.h"
#include "DMLoadDBFToFDB.h"
#include "DMObj.h"
#include "DbFixture.h"
#include "IBTransaction.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using TBlockRow = std::map<QString, QVariant>;

// A case of patient Иванов in hospital (USL_OK 1) by doctor 12345.
inline TBlockRow BaseS(const QString& slId = QStringLiteral("1")) {
  return {{"BLOCK_CD", "S"},          {"SL_ID", slId},
          {"CODE_MO", "000005"},      {"FAM", "Иванов"},
          {"IM", "Иван"},             {"OT", "Иванович"},
          {"W", 1},                   {"DR", QDate(1980, 6, 15)},
          {"SMO", "39001"},           {"NPOLIS", "1234567890"},
          {"IDDOKT", "0000000000" "12345"}, {"PRVS", 76},
          {"CODE_USL", "1.1.1"},      {"USL_OK", 1},
          {"DATE_1", QDate(2024, 3, 1)}, {"DATE_2", QDate(2024, 3, 3)},
          {"DATE_IN", QDate(2024, 3, 1)}, {"DATE_OUT", QDate(2024, 3, 3)},
          {"DS1", "J06.9"},           {"PROFIL", 97},
          {"LPU_1", "1001"},          {"PODR", "01"},
          {"NHISTORY", "И-1"},        {"VID_VME", "A16.01.001"},
          {"KOL_USL", 1}};
}

// The check pass's lines of the over-long and unstorable values both loads'
// tests give: P1 with FAM 45, TEL 20, SPOLIS 20, NPOLIS 30; P2 with "Ә" in
// FAM and an emoji in DOCORG.
inline QStringList OverLongAndUnstorableLines() {
  return {QStringLiteral("ID_PAC P1: поле FAM — длина 45 больше 40"),
          QStringLiteral("ID_PAC P1: поле TEL — длина 20 больше 16"),
          QStringLiteral("ID_PAC P1: поле SPOLIS — длина 20 больше 16"),
          QStringLiteral("ID_PAC P1: поле NPOLIS — длина 30 больше 24"),
          QString::fromUtf8("ID_PAC P2: поле FAM — знак «Ә» не сохраняется в базе"),
          QString::fromUtf8("ID_PAC P2: поле DOCORG — знак «😀» не сохраняется в базе")};
}

class LoadDbfTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    FPrevGlb = gGlbVar;
    MakeGlbVar();
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', 1)",
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', 1)",
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '39001', 'СМО 1')",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (100, '1.1.1', '01.01.2020', 0, 1)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (101, '1.1.1', '01.01.2020', 1, 1)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (102, '1.1.9', '01.01.2020', 0, 1)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (103, '1.1.9', '01.01.2020', 0, 1)",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (7, 'A16.01.001', 'Операция', '01.01.2012')",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (8, 'A16.01.002', 'Вторая', '01.01.2012')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_ID_F033, PODR_OTD_CD) VALUES (31, 5, '1001', '01')",
        "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (31, 97)",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, '12345', 'Петров', 'Петр')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (2, '22222', 'Сидоров', 'Сидор')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (76, 76, 'Терапия')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 76)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 76)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (1, 'J069')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (2, 'I10')",
        "INSERT INTO RSLTOBR (RSLTOBR_ID) VALUES (101)",
        "INSERT INTO ISHODZAB (ISHDZAB_ID) VALUES (201)",
        "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_DT_BEG, USLTP_ID) VALUES (12, '12', '01.01.2020', 1)",
    });
  }
  // The global variables on the test's connection: institution 5, OMS payment 1.
  void MakeGlbVar() {
    FGlb = std::make_unique<TGlbVar>(DtMdObj());
    FGlb->LpuId = 5;
    FGlb->TppCdOms = 1;
    gGlbVar = FGlb.get();
  }
  // DbTest::SwitchToRole with the global variables on the new connection.
  void SwitchToRole(const QString& role, const TUserFlags& flags = {}) {
    DbTest::SwitchToRole(role, flags);
    MakeGlbVar();
  }
  void TearDown() override {
    gGlbVar = FPrevGlb;
    FGlb.reset();
    DbTest::TearDown();
  }
  // The rows as a dataset of typed fields (no file).
  static void FillRows(TClientDataSet& ds, const std::vector<TBlockRow>& rows) {
    std::map<QString, QVariant> types;
    for (const TBlockRow& r : rows)
      for (const auto& [name, v] : r) types.emplace(name, v);
    for (const auto& [name, v] : types) {
      const int t = v.typeId();
      if (t == QMetaType::QDate) ds.FieldDefs.Add(name, ftDate, 0);
      else if (t == QMetaType::Int) ds.FieldDefs.Add(name, ftInteger, 0);
      else if (t == QMetaType::Double) ds.FieldDefs.Add(name, ftFloat, 0);
      else ds.FieldDefs.Add(name, ftString, 250);
    }
    ds.CreateDataSet();
    for (const TBlockRow& r : rows) {
      ds.Append();
      for (const auto& [name, v] : r) ds.FieldByName(name)->SetValue(v);
      ds.Post();
    }
  }
  // The rows as a block DBF in the registry's layout, read back into the
  // loader as the service operation reads it.
  void ReadFile(TDtMdLoadDBFToFDB& loader, const std::vector<TBlockRow>& rows) { ReadFileInto(loader.cdsDBF, rows, true); }
  // The same in either layout (B: the registry's "MIAC" layout, A: with block Z).
  void ReadFileInto(TClientDataSet* target, const std::vector<TBlockRow>& rows, bool layoutB) {
    TClientDataSet ds;
    FillRows(ds, rows);
    const QString path = FDir.filePath(QStringLiteral("R%1.DBF").arg(++FFiles));
    TDtMdFileDBF dbf;
    ASSERT_TRUE(dbf.WriteBlockDbfFile(path, &ds, layoutB)) << dbf.LastError().toStdString();
    ASSERT_TRUE(dbf.LoadDBFToDataSet(path, target)) << dbf.LastError().toStdString();
  }
  // The rows of a read file into to, with one value of the first row whose
  // keyField holds key set to what a file of a wider field would carry: the
  // field read as a float (as a text for a text value), whatever width the
  // layout gives it.
  static void WidenOne(TClientDataSet& from, TClientDataSet& to, const char* keyField, const QVariant& key, const char* field,
                       const QVariant& value) {
    const QString wide = QLatin1String(field);
    to.Close();
    to.FieldDefs.Clear();
    for (const TFieldDef& d : from.FieldDefs.Items())
      if (d.Name != wide) to.FieldDefs.Add(d.Name, d.DataType, d.Size);
      else if (value.typeId() == QMetaType::QString) to.FieldDefs.Add(d.Name, ftString, 250);
      else to.FieldDefs.Add(d.Name, ftFloat, 0);
    to.CreateDataSet();
    for (from.First(); !from.Eof(); from.Next()) {
      to.Append();
      for (const TFieldDef& d : from.FieldDefs.Items()) to.FieldByName(d.Name)->SetValue(from.FieldByName(d.Name)->AsVariant());
      to.Post();
    }
    ASSERT_TRUE(to.Locate(QLatin1String(keyField), key)) << keyField << " not found";
    to.Edit();
    to.FieldByName(wide)->SetValue(value);
    to.Post();
  }
  // The lines of one load (check and write passes) and its result.
  bool Load(const std::vector<TBlockRow>& rows, QStringList& lines, bool prsDataOnly = false, bool updateEnabled = false,
            const QString& uetCodes = QString()) {
    TDtMdLoadDBFToFDB loader(nullptr, DtMdObj());
    loader.SetUslCdUETSet(uetCodes);
    ReadFile(loader, rows);
    return loader.LoadDataSet(loader.cdsDBF, updateEnabled, lines, false, false, prsDataOnly);
  }
  QVariant Value(const QString& sql) const { return ValueCommitted(sql); }

  QTemporaryDir FDir;
  int FFiles = 0;
  TGlbVar* FPrevGlb = nullptr;
  std::unique_ptr<TGlbVar> FGlb;
};
