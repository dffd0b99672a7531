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
        "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, PRSSLONC_DT) VALUES (1, 100, '01.03.2024')",
        "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) VALUES (1, 'sh001', 'Схема 1', "
        "'01.01.2020')",
        "INSERT INTO MEDTHRSCH (MDTHRSCH_ID, MDTHRSCH_CD, MDTHRSCH_NAME, MDTHRSCH_DT_BEG) VALUES (2, 'sh002', 'Схема 2', "
        "'01.01.2020')",
        "INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME) VALUES (1, '000001', 'Препарат 1')",
        "INSERT INTO MEDPREP (MDPREP_ID, MDPREP_CD, MDPREP_NAME) VALUES (2, '000002', 'Препарат 2')",
        "INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG) VALUES (1, "
        "1, 'sh001', 'X1', '01.01.2020')",
        "INSERT INTO MEDPREPSCH (MDPREPSCH_ID, MDPREP_ID, MDTHRSCH_CD, MDPREPSCH_CD_EXT, MDPREPSCH_DT_BEG) VALUES (2, "
        "2, 'sh001', 'X2', '01.01.2020')",
        "INSERT INTO PERSSLONCUSL (PRSSLONCUSL_ID, PRSSLONC_ID, ONCUSLTP_ID, PRSSLONCUSL_PPTR) VALUES (50, 1, 2, 1)",
        "INSERT INTO PERSSLONCUSLMED (PRSSLONCUSLMD_ID, PRSSLONCUSL_ID, MDTHRSCH_ID, MDPREP_ID) VALUES (60, 50, 1, 1)",
        "INSERT INTO PERSSLONCUSLMEDINJ (PRSSLONCUSLMDINJ_ID, PRSSLONCUSLMD_ID, PRSSLONCUSLMDINJ_DT, "
        "PRSSLONCUSLMDINJ_INP_QTTY, PRSSLONCUSLMDINJ_ALL_QTTY, PRSSLONCUSLMDINJ_RED) VALUES (70, 60, '05.03.2024', 1.5, "
        "3, 0)",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE, "
        "USER_ID) VALUES (80, 100, 'Иванов', 'Петр', 'Олегович', 'М', '01.01.2020', 1)",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (1, 'A16.01', 'Операция')",
        "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT) VALUES (85, 100, '05.03.2024')",
        "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, VISUSL_CNT, VISUSL_QTY) VALUES (90, 85, 1, 1)",
        "INSERT INTO VISITUSL (VISUSL_ID, VISUSL_ID_PAR, OPER_ID, VISUSL_CNT, VISUSL_QTY, VISUSL_UET_CNT, "
        "VISUSL_UET_QTTY) VALUES (91, 90, 1, 1, 1, 1, 0)",
    });
  }
};

// An entity loaded from its stored row, edited once and saved (its own transaction).
class TModelDriver : public TDriver<ModelSentinelTest> {
public:
  explicit TModelDriver(TModelEntityRow row) : FRow(std::move(row)) {}
  void Open() override {
    FEntity = FRow.Make(DtMdObj());
    ASSERT_TRUE(FEntity->Load()) << FEntity->LastError().toStdString();
  }
  void Edit(int round) override {
    FEntity->SetDataSetState(dssEdit);
    FRow.Edit(FEntity.get(), round);
  }
  TGuardSave Save() override {
    const bool ok = FEntity->Save();
    return {ok, FEntity->LastError()};
  }
  std::vector<TGuardRow> Rows() const override { return {FRow.Row}; }
  QStringList Stamps() const override { return FRow.Stamps; }

private:
  void Close() override { FEntity.reset(); }
  TModelEntityRow FRow;
  std::unique_ptr<TObjModel> FEntity;
};

}  // namespace

std::unique_ptr<TGuardedEditor> MakeModelDriver(TModelEntityRow row) { return std::make_unique<TModelDriver>(std::move(row)); }
