/*
 * Extends the patient fixture with the reference rows a notification points to, loads the two
 * patients and creates one notification module for each test. A test either stores finished
 * notifications with SQL through Store, or lets NewValid open a new one in the module and fill its
 * fields. Fields are then reached through the module's edit query, so Edt and F work only while
 * the module exists.
 */
#pragma once
// The emergency notification tests on the patient fixture (100 Иванова, a
// woman; 200 Петров, a man; institution 1): a second institution, the
// specialties 17 and 27, the service groups 1 (hospital) and 2, two work
// categories, two diagnoses, one module on the fixture's connection and
// helpers that store notifications directly.
#include "PersFixture.h"

#include "DMExtraNotif.h"
#include "DMObj.h"
#include "DMPers.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "UnPerson.h"
#include "VarUtils.h"

#include <memory>

class ExtraNotifTest : public PersTest {
protected:
  void SetUp() override {
    PersTest::SetUp();
    // Specialties carry an id and a separate code: id 5 has code 17, id 6 has code 27. Store
    // writes the id, while NewValid enters the code.
    ExecCommitted({
        "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, RGN_CD) VALUES (2, '720002', 'Областной КВД', '72')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (5, 17, 'Дерматовенерология')",
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (6, 27, 'Терапия')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (1, 'Стационар')",
        "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (2, 'Поликлиника')",
        "INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_CD_JOIN, CTGJB_NAME, CTGJB_NAME_JOIN) "
        "VALUES (1, '01', '01', 'Рабочие', 'Рабочие')",
        "INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_CD_JOIN, CTGJB_NAME, CTGJB_NAME_JOIN) "
        "VALUES (2, '02', '02', 'Учащиеся', 'Учащиеся')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) "
        "VALUES (1, 'A51.0', 'A51.0', 'Первичный сифилис половых органов', 1, 0)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_ENABLED, DS_HEADER) "
        "VALUES (2, 'A54.0', 'A54.0', 'Гонококковая инфекция', 1, 0)",
    });
    Woman = LoadPerson(cIvanova);
    Man = LoadPerson(cPetrov);
    Notif = std::make_unique<TDtMdExtraNotif>(nullptr, DtMdObj());
  }
  void TearDown() override {
    // The module goes before the patients because SetPerson may have given it a pointer to one of
    // them.
    Notif.reset();
    Woman.reset();
    Man.reset();
    PersTest::TearDown();
  }
  std::unique_ptr<TPerson> LoadPerson(int id) {
    auto p = std::make_unique<TPerson>(DtMdObj());
    p->SetId(id);
    // ASSERT needs a function returning void, so a failed load is recorded here and the object is
    // returned all the same.
    EXPECT_TRUE(p->LoadOnDate(QDate(2024, 6, 1)));
    return p;
  }
  // A stored notification of the patient with the studies; its id.
  int Store(int prsId, const char* dt, const char* nmb, std::initializer_list<int> studies = {}) {
    const int id = ValueCommitted("SELECT GEN_ID(GEN_EXNTF_ID, 1) FROM RDB$DATABASE").toInt();
    // %3 stands twice, so the notification and its diagnosis bear the same date. The specialty is
    // id 5, that is code 17.
    QStringList sql{QStringLiteral("INSERT INTO EXTRANOTIF (EXNTF_ID, PRS_ID, EXNTF_DT, EXNTF_NMB, DSUN_CD, EXNTF_DT_DS, "
                                   "LPU_ID_CONF, LPU_ID_FIND, DTSRCINF_ID, INFPTH_ID, INFSPCF_ID, MEDVWTP_ID, CTGJB_ID, "
                                   "MDSPC_ID, USLGRP_ID, EXNTF_REINF) VALUES (%1, %2, '%3', '%4', 'A51.0', '%3', 2, 1, 2, "
                                   "3, 1, NULL, 1, 5, 2, 1)")
                        .arg(id)
                        .arg(prsId)
                        .arg(QLatin1String(dt), QLatin1String(nmb))};
    // One row per study; with the default empty list the notification is stored alone.
    for (int s : studies)
      sql << QStringLiteral("INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (%1, %2)").arg(id).arg(s);
    ExecCommitted(sql);
    return id;
  }
public:
  TIBQuery* Edt() const { return Notif->IBqryExtrNtfEdt; }
  TField* F(const char* name) const { return Edt()->FieldByName(QLatin1String(name)); }
protected:
  // A new notification of the man, filled so that every check passes.
  void NewValid() {
    Notif->SetPerson(Man.get());
    // A null key opens the query without a stored notification. The person is set before this, and
    // the fields are filled after the mode is set. If the assertion fails, only this helper
    // returns and the calling test runs on.
    ASSERT_TRUE(Notif->OpenExtraNotif(VarNull()));
    Notif->SetEdtMode(3);
    // The seeded code is 'A54.0' with a capital letter, so the entry differs from it in case.
    F("DSUN_CD")->SetText("a54.0");
    F("EXNTF_NMB")->SetValue("12");
    F("LPU_ID_CONF")->SetValue(2);
    F("MDSPC_CD_V021")->SetText("27");
    F("USLGRP_ID")->SetValue(2);
  }

  std::unique_ptr<TPerson> Woman, Man;
  std::unique_ptr<TDtMdExtraNotif> Notif;
};
