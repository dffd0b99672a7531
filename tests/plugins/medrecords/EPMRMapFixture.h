/*
 * Seeds one template with its surroundings and offers two ways to a record. FillNew loads a new
 * record through the caller's map and then puts test values into it, while TOpenRecord reads a
 * stored record through a chosen data module. Two TOpenRecord objects on different modules can
 * therefore hold the same record side by side, as two workstations would. Both ways set the
 * template key, call LoadTpFixFields and then LoadEPMR, and in both the map works on a record it
 * does not own, so the record must outlive the map.
 */
#pragma once
// Template 1 of the record engine on a fresh database: its items, values,
// fixed fields, users, staff set, visit and booking (see SetUp).
#include "DbFixture.h"
#include "UnEPMR.h"
#include "UnEPMRInd.h"
#include "UnEPMRMap.h"
#include "UnEPMRTp.h"

#include <QBuffer>
#include <memory>

class EPMRMapTest : public DbTest {
protected:
  // Template 1: root 500 "Осмотр" with the number item 501 (service 44,
  // code "A01") and the text item 502 (values 900, 901) below it; root 510
  // "Итог". Fixed fields 1, 2, 5. Users SYSDBA (1) and OTHER (2), staff set
  // 5, visit 300, booking 77, indicator 1.
  void SetUp() override {
    DbTest::SetUp();
    // Staff set 5 has two members, and the main one, 11, is inserted after 12. Code that takes the
    // first inserted row as the main doctor would therefore pick the wrong one; DOCTSPC_MAIN has
    // to decide. Both values of item 502 are seeded with the default mark 0, unlike a template
    // that preselects one.
    ExecCommitted({
        "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (3, 1, 'Терапия')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG, EPMRTP_PROF_EXAM) VALUES (1, 'Осмотр', 3, "
        "'2020-01-01', 0)",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRINDTP_ID, EPMRIND_NAME) VALUES (10, 0, 'Пульс')",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRINDTP_ID, EPMRIND_NAME) VALUES (11, 1, 'Жалобы')",
        "INSERT INTO USL (USL_CD, USL_CDE) VALUES (44, 'A01')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) VALUES (500, 1, 0, 1, "
        "'Осмотр')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID, USL_ID) "
        "VALUES (501, 1, 500, 1, 1, 10, 44)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) "
        "VALUES (502, 1, 500, 1, 2, 11)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) VALUES (510, 1, 0, 2, "
        "'Итог')",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, EPMRTPIV_DEFLT) "
        "VALUES (900, 502, 0, 1, 'Нет', 0)",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, EPMRTPIV_DEFLT) "
        "VALUES (901, 502, 0, 2, 'Есть', 0)",
        "INSERT INTO EPMRTPFIXFIELD (EPMRTP_ID, EPMRTPFXFLD_ID) VALUES (1, 1)",
        "INSERT INTO EPMRTPFIXFIELD (EPMRTP_ID, EPMRTPFXFLD_ID) VALUES (1, 2)",
        "INSERT INTO EPMRTPFIXFIELD (EPMRTP_ID, EPMRTPFXFLD_ID) VALUES (1, 5)",
        "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA')",
        "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (2, 'OTHER')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (5, 'Иванов И.И.')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (1, '101', 'Иванов', "
        "'Иван', 'Ильич')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME, DOCT_PATRONYMIC) VALUES (2, '102', 'Быков', "
        "'Олег', 'Петрович')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 1)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (5, 12, 0)",
        "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN) VALUES (5, 11, 1)",
        "INSERT INTO VISITMED (VISMD_CD) VALUES (300)",
        "INSERT INTO PERSUSL (PRSUSL_ID) VALUES (77)",
        "INSERT INTO PKZNPR (PKZNPR_ID, PKZNPRGR_CD, PKZNPR_AGE_EXT, PKZNPR_NAME) VALUES (1, 'Р', 1.06, 'Ходит')",
    });
  }

  // Gives null for a key the record does not hold. FillNew uses the result unchecked, so it
  // depends on items 501 and 502 being loaded.
  TEPMRTpItm* Itm(TEPMR& r, int id) {
    for (TEPMRTpItm* i : r.Itms)
      if (i->Id() == id) return i;
    return nullptr;
  }

  // A new record of template 1 filled with a value of every kind.
  void FillNew(TEPMR& r, TEPMRMap& map) {
    // The map must have been built on this same record: the two load calls take no template key,
    // so it is set on the record before them.
    r.EPMRTpId = 1;
    map.LoadTpFixFields();
    QString msg;
    // A failed assertion leaves only this method, not the calling test, and the record then
    // carries none of the values below. Those are set after the load so that it cannot overwrite
    // them.
    ASSERT_TRUE(map.LoadEPMR(msg)) << msg.toStdString();
    r.MdPrsSetId = 5;
    r.UserId = 1;
    r.VisMdId = 300;
    r.PrsUslId = 77;
    r.DtTmBeg = QDateTime(QDate(2026, 3, 2), QTime(9, 15));
    // The apostrophe would end a string literal if the note were pasted into SQL text, so it shows
    // whether the text travels as a value.
    r.Notes = QStringLiteral("Со слов О'Брайена");
    r.SetHeight(160);
    r.SetWeight(0.4);
    r.IllDays = 3;
    r.SetRsltObrId(5);
    r.BMIAgeSDS = 1.234;
    Itm(r, 501)->SetValNum(72);
    // The length 6 is given because the data begins with a zero byte; without it the text would
    // end there and the array would be empty. The byte 0xff is not valid UTF-8, so a detour
    // through text would damage the file.
    QByteArray bytes("\x00\x01\xffPNG", 6);
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    Itm(r, 501)->LoadFile(&buf);
    // 5000 Cyrillic letters take 10000 bytes in UTF-8, which tells a limit in characters from one
    // in bytes.
    Itm(r, 502)->SetValTxt(QString(5000, QChar(u'ж')));
    auto* v = new TEPMRTpItmVal(nullptr);
    // Only the key is filled in; 901 is the second seeded value of item 502.
    v->SetId(901);
    Itm(r, 502)->ValLst()->Add(v);
    auto n = std::make_unique<TPkzNPR>();
    n->PkzNPRId = 1;
    r.PkzNPRs.Add(std::move(n));
    auto d = std::make_unique<TEPMRDgns>();
    d->DsunCd = "K091";
    d->DstpCd = 1;
    d->EditState = 2;
    r.Dgnss.Add(std::move(d));
  }

public:
  // A record as one workstation holds it: read afresh through that workstation's module.
  struct TOpenRecord {
    // Declared before Map, so it is destroyed after it and the map's pointer to the record stays
    // valid to the end.
    std::unique_ptr<TEPMR> Record;
    std::unique_ptr<TEPMRMap> Map;
    void Open(TDtMdObj* obj, int id) {
      // On a second Open the old map goes first, because the next line destroys the record it
      // points to.
      Map.reset();
      Record = std::make_unique<TEPMR>();
      Record->Id = id;
      // Fixed to template 1, so only records of that template can be opened this way.
      Record->EPMRTpId = 1;
      Map = std::make_unique<TEPMRMap>(obj, Record.get());
      Map->LoadTpFixFields();
      QString msg;
      // A failed load is reported but does not stop the test; Record and Map exist either way.
      EXPECT_TRUE(Map->LoadEPMR(msg)) << msg.toStdString();
    }
  };
};
