// The medical certificate of form 086 through slot 39 on a real database:
// the patient's name record of the date and the institution's head on the
// prepared page, and a patient who cannot be loaded.
#include "RepPrsMedRef086.h"
#include "VantrelTest.h"
#include "VarUtils.h"

#include <gtest/gtest.h>

namespace {
// Prepares the form 086 certificate from seeded rows and reads it back as the text of the printed
// page. SetUp stores the head of institution 5 and one patient with two name records, then calls
// Make and fills the shared parameters. A test picks the patient key in Prm before Run, so the
// same setup serves a key that exists and one that does not.
class RepPrsMedRef086Test : public VantrelTest {
protected:
  void SetUp() override {
    VantrelTest::SetUp();
    ExecCommitted({
        "UPDATE LPU SET LPU_HEAD_SURNAME = 'Сидоров', LPU_HEAD_NAME = 'Сидор', LPU_HEAD_PATRONYMIC = 'Сидорович' "
        "WHERE LPU_ID = 5",
        "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '15.05.1990')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (1, 1, 'Петрова', 'Анна', 'Ивановна', 'Ж', '01.01.2000')",
        "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
        "VALUES (2, 1, 'Смирнова', 'Анна', 'Ивановна', 'Ж', '01.06.2024')",
    });
    Make();
    Prm.IsShowPrmDlg = true;
    // Falls between the two name records of patient 1: Петрова holds from 01.01.2000 and Смирнова
    // only from 01.06.2024, so on 01.03.2024 the page must still carry Петрова.
    Prm.Dt = DateToPrm(QDate(2024, 3, 1));
  }
};
}  // namespace

TEST_F(RepPrsMedRef086Test, PatientAndInstitutionOnTheDate) {
  Prm.PrsCd = 1;
  ASSERT_TRUE(Run(39, "PrsMedRef086.fr3")) << Errors.Messages.join('\n').toStdString();
  ASSERT_EQ(Shown.size(), 1u);
  const QString text = Shown[0].join('\n');
  EXPECT_TRUE(text.contains("Фамилия, имя, отчество: Петрова Анна Ивановна")) << text.toStdString();
  EXPECT_TRUE(text.contains("Дата рождения: 15.05.1990")) << text.toStdString();
  EXPECT_TRUE(text.contains("Главный врач: Сидоров, Сидор, Сидорович")) << text.toStdString();
  EXPECT_TRUE(text.contains("01.03.2024")) << text.toStdString();
}

TEST_F(RepPrsMedRef086Test, APatientNotLoadableShowsNothing) {
  // No PERSON row has this key. The run must fail before any page is shown, and its single message
  // must name the key.
  Prm.PrsCd = 77;
  EXPECT_FALSE(Run(39, "PrsMedRef086.fr3"));
  EXPECT_TRUE(Shown.empty());
  ASSERT_EQ(Errors.Messages.size(), 1);
  EXPECT_TRUE(Errors.Messages[0].contains("77")) << Errors.Messages[0].toStdString();
}
