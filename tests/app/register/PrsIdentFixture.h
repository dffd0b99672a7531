#pragma once
// The identification tests on the patient fixture (100 Иванова Анна Петровна,
// 200 Петров Иван Сергеевич; insurers 1 "72001", 2 "72005", 3 "66001", 4
// "72008" of the fixture): insurer 5 "72010", the predecessor of 72001,
// ended 31.12.2022; 300 Сидоров Пётр without patronymic, a child of 100
// queried under her; the policies 101 of 100: 72001 type 3 № 111, 102 of 200: 72010 type
// 1 № 222, 103 of 300: 72005 type 1 АБ without number. The exchange module's two
// tables, filled row by row, and one identification module.
#include "PersFixture.h"

#include "DMPers.h"
#include "DMPrsIdent.h"
#include "DMXML.h"
#include "DataSet.h"
#include "VarUtils.h"

#include <memory>

class PrsIdentTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    ExecCommitted({
        "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD, INSC_ID_DLG, INSC_DT_END) "
        "VALUES (5, '72010', 'СМО Старая', '72', 1, '31.12.2022')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM) VALUES (300, '05.05.2020', 0)",
        "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (300, 'Сидоров', 'Пётр', 'М', '05.05.2020')",
        "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (300, 100, 1)",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (101, 100, 1, 1, 3, '111', '01.01.2015')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) "
        "VALUES (102, 200, 1, 5, 1, '222', '01.01.2010')",
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, PRSINS_DT_BEG) "
        "VALUES (103, 300, 1, 2, 1, 'АБ', '01.06.2020')",
    });
    Xml = std::make_unique<TDtMdXML>();
    ASSERT_TRUE(Xml->CreatePrsIdentQryDS());
    ASSERT_TRUE(Xml->CreatePrsIdentAnswDS());
    Ident = std::make_unique<TDtMdPrsIdent>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Ident.reset();
    Xml.reset();
    PersTest::TearDown();
  }
  using TVals = QList<QPair<QString, QVariant>>;
  // A query row (the patient as queried) and its answers; the answers of
  // that row become current.
  void AddRow(const TVals& qry, const std::vector<TVals>& answers = {}) {
    TDataSet* q = Xml->clDSPrsIdentQry;
    q->Append();
    Set(q, qry);
    q->Post();
    for (const TVals& a : answers) {
      Xml->clDSPrsIdentAnsw->Append();
      Set(Xml->clDSPrsIdentAnsw, TVals{{"ID_PAC", q->FieldByName("ID_PAC")->Value()}} + a);
      Xml->clDSPrsIdentAnsw->Post();
    }
    ASSERT_TRUE(q->Locate("ID_PAC", q->FieldByName("ID_PAC")->Value()));
    Xml->clDSPrsIdentQryAfterScroll(q);
    Xml->clDSPrsIdentAnsw->First();
  }
  // Ivanova as this database sends her: policy 72001 type 3 № 111.
  static TVals Ivanova(const char* id = "100") {
    return {{"ID_PAC", id},     {"FAM", "Иванова"}, {"IM", "Анна"},   {"OT", "Петровна"}, {"DR", QDate(1980, 3, 15)},
            {"W", 2},           {"VPOLIS", 3},      {"NPOLIS", "111"}, {"SMO", "72001"}};
  }
  static TVals IvanovaAnswer() {
    return {{"FAM", "Иванова"}, {"IM", "Анна"},   {"OT", "Петровна"}, {"DR", QDate(1980, 3, 15)}, {"W", "2"},
            {"VPOLIS", 3},      {"NPOLIS", "111"}, {"SMO", "72001"},  {"DBEG", QDate(2015, 1, 1)}, {"EXTNR", "T100"},
            {"CODEREM", 202}};
  }
  static TVals With(TVals vals, const TVals& changes) {
    for (const auto& [name, value] : changes) {
      bool replaced = false;
      for (auto& v : vals)
        if (v.first == name) v.second = value, replaced = true;
      if (!replaced) vals.append({name, value});
    }
    return vals;
  }
  // Both tables empty again.
  void ClearRows() {
    Xml->clDSPrsIdentQry->EmptyDataSet();
    Xml->clDSPrsIdentAnsw->CancelRange();
    Xml->clDSPrsIdentAnsw->EmptyDataSet();
  }
  TDataSet* Q() const { return Xml->clDSPrsIdentQry; }
  TDataSet* A() const { return Xml->clDSPrsIdentAnsw; }
  int Changes() const { return Count("LOGCHANGE", "LGCH_TABLE_NAME = 'PERSON'"); }

  std::unique_ptr<TDtMdXML> Xml;
  std::unique_ptr<TDtMdPrsIdent> Ident;
  QStringList Log;
};
