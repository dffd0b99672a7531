/*
 * Seeds two record templates, a patient, a visit and a small ICD tree, then builds the shared
 * objects that the record frame works with. SetUp commits the rows first, creates the lookup and
 * validation modules in their global pointers and loads the patient; TearDown releases all of
 * these before the base class ends the database. A test then picks the template's fixed fields
 * with SetFixFields, takes an unsaved record from NewRecord and finds single items in it with Itm.
 * Records borrow the fixture's patient by raw pointer, so they have to be gone before TearDown
 * runs.
 */
#pragma once
// A record template on a fresh database for the record frame, its dialogs
// and its print: template 1 "Осмотр" with the heading 500 (number item 501
// "Пульс", text item 502 "Жалобы" with values 900 (default) and 901, the
// default text of item 511) and the heading 510 "Итог" with the text item
// 511 "Заключение"; variant 7; patient 300, visit 300 with a diagnosis;
// the ICD nodes A01 (with A01.0), J00, K09.1 and two disease characters.
#include "DMLookup.h"
#include "DMValidate.h"
#include "DbFixture.h"
#include "UnEPMR.h"
#include "UnEPMRMap.h"
#include "UnEPMRTp.h"
#include "UnPerson.h"

#include <QWidget>
#include <memory>

// Owns the objects behind two global pointers, so only one instance can be live at a time.
class EPMRFrameFixture : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    // Rows that others refer to come first: groups before templates, indicators before items,
    // heading 500 before 501 and 502. UPD_EPMRTPITM_DESCR also runs on a parent before its
    // children. Template 2 has the single item 520, which shares indicator 10 with item 501, so
    // the same indicator occurs in both templates.
    ExecCommitted({
        "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (3, 1, 'Терапия')",
        "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (4, 2, 'Лаборатория')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG, EPMRTP_PROF_EXAM) VALUES (1, 'Осмотр', 3, "
        "'2020-01-01', 0)",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME, EPMRTPGRP_ID, EPMRTP_DT_BEG, EPMRTP_PROF_EXAM) VALUES (2, 'Анализ', 4, "
        "'2020-01-01', 0)",
        "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES ('1', 'уд/мин')",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRINDTP_ID, EPMRIND_NAME, SIZE_ID) VALUES (10, 0, 'Пульс', '1')",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRINDTP_ID, EPMRIND_NAME) VALUES (11, 1, 'Жалобы')",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRINDTP_ID, EPMRIND_NAME) VALUES (12, 1, 'Заключение')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) VALUES (500, 1, 0, 1, "
        "'Осмотр')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) "
        "VALUES (501, 1, 500, 1, 1, 10)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) "
        "VALUES (502, 1, 500, 1, 2, 11)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) VALUES (510, 1, 0, 2, "
        "'Итог')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_ID_PAR, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) "
        "VALUES (511, 1, 510, 1, 1, 12)",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRIND_ID) VALUES (520, 2, 0, 1, 10)",
        "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(500)", "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(501)",
        "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(502)", "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(510)",
        "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(511)", "EXECUTE PROCEDURE UPD_EPMRTPITM_DESCR(520)",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, EPMRTPIV_DEFLT) "
        "VALUES (900, 502, 0, 1, 'Нет', 1)",
        "INSERT INTO EPMRTPITMVAL (EPMRTPIV_ID, EPMRTPITM_ID, EPMRTPIV_LEV, EPMRTPIV_N_REC, EPMRTPIV_NAME, EPMRTPIV_DEFLT) "
        "VALUES (901, 502, 0, 2, 'Есть', 0)",
        "INSERT INTO EPMRTPITMVALTXT (EPMRTPIVT_ID, EPMRTPITM_ID, EPMRTPIVT_TXT) VALUES (1, 511, 'Здоров')",
        "INSERT INTO EPMRTPOPTVAL (EPMRTPOV_ID, EPMRTP_ID, EPMRTPOV_NAME) VALUES (7, 1, 'Повторный')",
        "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA')",
        "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR) VALUES (5, 'Иванов И.И.')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (300, '01.01.2024', 0, 0)",
        "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES (300, 'Петров', "
        "'Пётр', 'Петрович', 'М', '01.01.2024')",
        "INSERT INTO VISITMED (VISMD_CD) VALUES (300)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD) VALUES (1, 300)",
        "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DSUN_CD, DS_LEV, DS_HEADER, DS_ENABLED, DS_NAME, DS_CD_JOIN, DS_NAME_JOIN) "
        "VALUES (2, NULL, 'A01', 'A01', 1, 0, 1, 'Тиф', 'A01', 'A01 Тиф')",
        "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DSUN_CD, DS_LEV, DS_HEADER, DS_ENABLED, DS_NAME, DS_CD_JOIN, DS_NAME_JOIN) "
        "VALUES (3, 2, '0', 'A010', 2, 0, 1, 'Брюшной тиф', 'A01.0', 'A01.0 Брюшной тиф')",
        "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DSUN_CD, DS_LEV, DS_HEADER, DS_ENABLED, DS_NAME, DS_CD_JOIN, DS_NAME_JOIN) "
        "VALUES (4, NULL, 'J00', 'J00', 1, 0, 1, 'Назофарингит', 'J00', 'J00 Назофарингит')",
        "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DS_CD, DSUN_CD, DS_LEV, DS_HEADER, DS_ENABLED, DS_NAME, DS_CD_JOIN, DS_NAME_JOIN) "
        "VALUES (5, NULL, 'K09', 'K091', 2, 0, 1, 'Киста', 'K09.1', 'K09.1 Киста')",
        "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, DSUN_CD, DSTP_CD) VALUES (1, 1, 'J00', 1)",
        "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_DT_BEG, DSCH_NAME) VALUES (1, '1', '01.01.2011', 'Острое')",
        "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_DT_BEG, DSCH_NAME) VALUES (2, NULL, '01.01.2011', 'Хроническое')",
    });
    // The two globals are plain owning pointers, created only once the seed rows are committed and
    // deleted by hand in TearDown.
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
    Person = std::make_unique<TPerson>(DtMdObj());
    Person->SetId(300);
    // A failed assertion here skips the test body, but the framework still calls TearDown, so the
    // modules created above are deleted all the same.
    ASSERT_TRUE(Person->Load()) << Person->LastError().toStdString();
    // The ages are set after Load so that loading cannot overwrite them. A birth on 01.01.2024 and
    // the record date of 2 March 2026 in NewRecord give 2 whole years, whatever day the tests run.
    Person->SetAgeExt(2.00);
    Person->SetAge(2);
  }
  void TearDown() override {
    // Both modules were built on DtMdObj() and go while the database is still up. Nulling the
    // globals keeps a later test from meeting a dangling pointer, and delete on null does nothing
    // if SetUp stopped early.
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    delete gDtMdValidate;
    gDtMdValidate = nullptr;
    Person.reset();
    DbTest::TearDown();
  }
  // The fixed fields of template 1.
  void SetFixFields(const std::vector<int>& nos, bool prof = false) {
    // Replaces the whole set instead of adding to it, so an empty list leaves the template without
    // fixed fields. The examination flag is rewritten too: SetFixFields({3, 10}, true) runs one
    // delete, one update to 1 and two inserts, and a later call without prof puts the flag back to
    // 0.
    QStringList sql{"DELETE FROM EPMRTPFIXFIELD WHERE EPMRTP_ID = 1",
                    QStringLiteral("UPDATE EPMRTP SET EPMRTP_PROF_EXAM = %1 WHERE EPMRTP_ID = 1").arg(prof ? 1 : 0)};
    for (int no : nos) sql << QStringLiteral("INSERT INTO EPMRTPFIXFIELD (EPMRTP_ID, EPMRTPFXFLD_ID) VALUES (1, %1)").arg(no);
    ExecCommitted(sql);
  }
  // A new record of template 1 by the current user's staff set, of the patient.
  std::unique_ptr<TEPMR> NewRecord() {
    // Fills the fields in memory only and writes nothing to the database. The staff set 5 and user
    // 1 are keys of seeded rows, and the set's description is typed in because nothing is loaded
    // here.
    auto r = std::make_unique<TEPMR>();
    r->EPMRTpId = 1;
    r->MdPrsSetId = 5;
    r->MdPrsSetDescr = "Иванов И.И.";
    r->UserId = 1;
    // Borrowed, not owned: every record made here points to the one patient of the fixture, so a
    // change to that patient shows in all of them.
    r->Person = Person.get();
    r->DtTmBeg = QDateTime(QDate(2026, 3, 2), QTime(9, 15));
    return r;
  }
  // Searches the record's own items by template item key and gives null when there is none. Itms
  // has to be filled beforehand, and 520 is not found in a record of template 1 because it belongs
  // to template 2.
  static TEPMRTpItm* Itm(TEPMR& r, int id) {
    for (TEPMRTpItm* i : r.Itms)
      if (i->Id() == id) return i;
    return nullptr;
  }

  std::unique_ptr<TPerson> Person;
};
