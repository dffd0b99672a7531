// The user list, the examination-template print and the work-environment
// print through slots 75, 57 and 61 on a real database.
#include "RepRefPrint.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
// Runs three reference prints and compares the title variable and the rows handed to the template
// with the seeded tables. SetUp writes roles, users, one examination template and three
// work-environment entries, then calls Make and sets the date. The tests choose a slot and its key
// or kind in Prm, call Run, and read the answers of that run through Rec, Rows and Shown.
class RepRefPrintTest : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    // The roles go in a batch of their own, so they are already committed when the next batch
    // grants them to PETROV.
    ExecCommitted({
        "CREATE ROLE CORVINA_TEST_R1",
        "CREATE ROLE CORVINA_TEST_R2",
    });
    ExecCommitted({
        "GRANT CORVINA_TEST_R1 TO USER PETROV",
        "GRANT CORVINA_TEST_R2 TO USER PETROV",
        "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR) VALUES (1, 'PETROV', 'Петров П. П.')",
        "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR) VALUES (2, 'ANDREEV', 'Андреев А. А.')",
        "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Диспансеризация')",
        "INSERT INTO USL (USL_CD, USL_CD_JOIN, USL_NAME_JOIN) VALUES (10, 'А01', 'Осмотр')",
        "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME) VALUES (1, 'B01.047.001', 'Прием терапевта')",
        "INSERT INTO USLOPERATION (USL_ID, OPER_ID) VALUES (10, 1)",
        "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID) VALUES (1, 3, 10)",
        "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END) VALUES "
        "(1, 'М', 18, 39)",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_KEY, WRKENV_NAME, WRKENV_DT_BEG) VALUES (1, 0, "
        "'1.1', '0001.0001', 'Шум', '01.01.2020')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_KEY, WRKENV_NAME, WRKENV_DT_BEG, "
        "WRKENV_DT_END) VALUES (2, 0, '1.2', '0001.0002', 'Вибрация', '01.01.2020', '31.12.2020')",
        "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_KEY, WRKENV_NAME, WRKENV_DT_BEG) VALUES (3, 1, "
        "'2', '0002', 'Работы на высоте', '01.01.2020')",
        "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, OPER_ID, WRKENVU_SEX) VALUES (1, 1, 10, 1, 'М')",
    });
    Make();
    Prm.IsShowPrmDlg = true;
    // This date decides which WORKENV entries are in force: 1.1 has no end date and stays, while
    // 1.2 ended on 31.12.2020 and must drop out of the print.
    Prm.Dt = DateToPrm(QDate(2024, 3, 1));
  }
};
}  // namespace

TEST_F(RepRefPrintTest, UsersWithTheirRoles) {
  ASSERT_TRUE(Run(75, "UserLst.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "Список пользователей");
  // A user of two roles on two lines, by name; a user without a role once.
  EXPECT_EQ(Rows({"USER_NAME", "ROLE_NAME"}),
            (QStringList{"ANDREEV|", "PETROV|CORVINA_TEST_R1", "PETROV|CORVINA_TEST_R2"}));
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Shown[0].contains("Петров П. П.")) << Shown[0].join('\n').toStdString();
}

TEST_F(RepRefPrintTest, ExaminationTemplateAndWorkEnvironment) {
  Prm.MdExmTpId = 3;
  ASSERT_TRUE(Run(57, "RefTmplMedExm.fr3")) << Errors.Messages.join('\n').toStdString();
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "Шаблон медицинского обследования: 3, Диспансеризация");
  // One template line becomes one row: service 10 gives А01, its linked operation gives
  // B01.047.001, and the age line gives М from 18.
  EXPECT_EQ(Rows({"USL_CD_JOIN", "USL_CD_NOM", "TMPLMDEXMAGE_SEX", "TMPLMDEXMAGE_AGE_BEG"}),
            QStringList{"А01|B01.047.001|М|18"});
  // No MEDEXMTP row has key 4. Unlike a patient who cannot be loaded, an unknown template is no
  // failure: the run succeeds and its title is empty.
  Prm.MdExmTpId = 4;
  ASSERT_TRUE(Run(57, "RefTmplMedExm.fr3"));
  EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), "");

  // Kind 0 prints only 1.1, with the service and operation from WORKENVUSL. Kind 1 has no
  // WORKENVUSL row, so its entry remains with four empty cells. Kind 2 has neither title nor
  // entries, yet the run must still succeed.
  const struct {
    int kind;
    const char* title;
    QStringList rows;
  } cases[] = {
      {0, "Справочник 'Условия труда' (фактор вредности)", {"1.1|А01|B01.047.001|М|B01.047.001"}},
      {1, "Справочник 'Условия труда' (вид работ)", {"2||||"}},
      {2, "", {}},
  };
  for (const auto& c : cases) {
    Prm.EnvKnd = TEnvKnd(c.kind);
    ASSERT_TRUE(Run(61, "RefWorkEnv.fr3")) << c.kind << Errors.Messages.join('\n').toStdString();
    EXPECT_EQ(Rec.VariableAnswer("RepTitle").toString(), c.title) << c.kind;
    EXPECT_EQ(Rows({"WRKENV_CD", "USL_CD_JOIN", "USL_CD_NOM", "WRKENVU_SEX", "OPER_CD"}), c.rows) << c.kind;
  }
}
