#include "SentinelModelDriver.h"

#include "DbFixture.h"
#include "DMObj.h"
#include "UnModel.h"

#include <gtest/gtest.h>

namespace {

// The rows the entity classes' drivers load: an oncology case with a service, its medicine and an
// injection; a person's name history; a visit's service with an operation under it.
class ModelSentinelTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    ExecCommitted({
        "INSERT INTO USGRANT (USER_ID, USER_NAME) VALUES (1, 'SYSDBA')",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (100, '15.03.1980', 0, 0)",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (101, '20.04.1985', 0, 0)",
    });
    ExecCommitted(StoredEntityRows());
    ExecCommitted({
        // Reference books: a profession, an employer, operations combined, a service's operation
        // and department, an indicator, a diagnosis.
        "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (10, '000010', 'Токарь')",
        "INSERT INTO JOB (JOB_ID, JOB_LEV, JOB_CD, JOB_NAME, JOB_DT_BEG, JOB_BUDGET, JOB_BRANCH) VALUES (20, 1, '000020', "
        "'Завод', '01.01.2020', 0, 0)",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (2, 'A16.02', 'Операция 2')",
        "INSERT INTO OPERATIONCOMBINED (OPERCMBN_ID, OPER_ID, OPER_ID_CMBN, OPERCMBN_DT_BEG) VALUES (30, 1, 2, "
        "'01.01.2020')",
        "INSERT INTO USLOPERATION (USLOPER_ID, OPER_ID, USLOPER_DT_BEG) VALUES (40, 1, '01.01.2020')",
        "INSERT INTO PODR (PODR_ID, PODR_CD, PODR_NAME) VALUES (5, '05', 'Терапия')",
        "INSERT INTO USLPODR (USLPODR_ID, PODR_ID, USLPODR_DT_BEG) VALUES (42, 5, '01.01.2020')",
        "INSERT INTO EPMRIND (EPMRIND_ID, EPMRIND_NAME, EPMRIND_REQ, EPMRIND_SET) VALUES (45, 'Рост', 0, 0)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD, DS_LEV, DS_NAME, DS_HEADER, DS_ENABLED) VALUES (55, 'K00', 'K00', 2, "
        "'Болезнь', 0, 1)",
        // The patient's policy, a guarantee letter on it, a social status.
        "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (7, 100, 'АБ', "
        "'123', '01.01.2015')",
        "INSERT INTO PERSINSWARR (PRSINSW_ID, PRS_ID, PRSINS_ID, PRSINSW_NMB, PRSINSW_DT_BEG) VALUES (75, 100, 7, 'Г-1', "
        "'01.03.2024')",
        "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, PRSSCST_DT_BEG) VALUES (65, 100, '01.01.2020')",
        // Two cases of the patient (the visit service's case), a medicine's price, a group of record templates.
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD) VALUES (50, 100)",
        "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD) VALUES (51, 100)",
        "INSERT INTO MEDPREPPRICE (MDPREPPR_ID, MDPREP_ID, MDPREPPR_PRICE, MDPREPPR_DT_BEG) VALUES (3, 1, 10, '01.01.2020')",
        "INSERT INTO EPMRTPGRP (EPMRTPGRP_ID, EPMRTPGRP_CD, EPMRTPGRP_NAME) VALUES (4, 4, 'Осмотры')",
        // A representative of the patient (101 her mother), a record template with one item.
        "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (1, 'Мать')",
        "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (2, 'Отец')",
        "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (100, 101, 1)",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTPGRP_ID, EPMRTP_NAME, EPMRTP_DT_BEG) VALUES (6, 4, 'Осмотр', '01.01.2020')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_N_REC_JOIN, "
        "EPMRTPITM_NAME) VALUES (7, 6, 0, 1, '00001', 'Жалобы')",
    });
  }
};

// An entity loaded from its stored row, edited once and saved (its own transaction).
class TModelDriver : public TDriver<ModelSentinelTest> {
public:
  explicit TModelDriver(TModelEntityRow row) : FRow(std::move(row)) {}
  void Open() override {
    FEntity = FRow.Make(DtMdObj());
    if (FRow.Load) {
      ASSERT_TRUE(FEntity->Load()) << FEntity->LastError().toStdString();
    }
  }
  void Edit(int round) override {
    FEntity->SetDataSetState(dssEdit);
    FRow.Edit(FEntity.get(), round);
  }
  TGuardSave Save() override {
    const bool ok = FEntity->Save();
    return {ok, FEntity->LastError()};
  }
  std::vector<TGuardRow> Rows() const override {
    std::vector<TGuardRow> rows{FRow.Row};
    rows.insert(rows.end(), FRow.More.begin(), FRow.More.end());
    return rows;
  }
  QStringList Stamps() const override { return FRow.Stamps; }

private:
  void Close() override { FEntity.reset(); }
  TModelEntityRow FRow;
  std::unique_ptr<TObjModel> FEntity;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeModelDriver(TModelEntityRow row) { return std::make_unique<TModelDriver>(std::move(row)); }
