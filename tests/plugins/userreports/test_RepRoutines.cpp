// The routines the report statements call: the columns added for them.
#include "BrindleTest.h"

#include <gtest/gtest.h>

namespace {
// Adds nothing to its base. The tests below seed their own rows and reuse keys such as person 1,
// so they rely on each test starting without the rows of another.
class RepRoutines : public BrindleTest {};
}  // namespace

TEST_F(RepRoutines, TheAddedColumns) {
  // Person 1 has two policies begun on the same day, of payment types 1 and 2, so only the type
  // asked for can choose between them. Person 2 has one policy of type 1 and gives the join query
  // a second patient to tell apart.
  ExecCommitted({
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (2, '01.05.1981')",
      "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG, PRSSCST_DT_END) VALUES (1, 1, 3, "
      "'01.01.2024', '31.12.2024')",
      "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_DT_BEG, PRSPRVLG_DT_END) VALUES (1, 1, 8, "
      "'01.02.2024', NULL)",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME) VALUES (4, '104', 'Сидоров')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID) VALUES (12, 4)",
      "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSTP_ID, DSUN_CD, DSCH_CD) VALUES (30, 1, 'I10', 2)",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (1, 1, 1, '7201', "
      "'01.01.2020')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (2, 1, 2, '7202', "
      "'01.01.2020')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (3, 2, 1, '7203', "
      "'01.01.2020')",
  });
  // Each query glues its columns into one text, because one value is compared per case. In SQL a
  // null operand makes the whole concatenation null, hence the COALESCE around the open end date
  // of the privilege: it must come out as "-", not wipe out the other columns.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT PRSSCST_DT_BEG || ' ' || PRSSCST_DT_END FROM GET_PRSSCST_ID(1, '01.03.2024')", "2024-01-01 2024-12-31"},
      {"SELECT PRVLG_ID || ' ' || PRSPRVLG_DT_BEG || ' ' || COALESCE(PRSPRVLG_DT_END, '-') FROM GET_PRSPRVLG_ID(1, "
       "'01.03.2024')",
       "8 2024-02-01 -"},
      {"SELECT DOCTSPC_ID_OUT || ' ' || DOCT_ID FROM GET_DOCTSPC_DESCR(12)", "12 4"},
      {"SELECT DSUN_CD || ' ' || DSCH_CD FROM GET_PRSCS_DGNS(30, 1, 1)", "I10 2"},
      {"SELECT TPP_CD_OUT || ' ' || DT_OUT FROM GET_PRS_POLICY(1, 2, '01.03.2024')", "2 2024-03-01"},
      // Joined on its three inputs: each patient gets the policy of the payment type asked.
      {"SELECT LIST(P.PRS_CD || ':' || COALESCE(Pol.PRSINS_POLICY_NMB, '-'), ' ') FROM (SELECT PRS_CD FROM PERSON "
       "ORDER BY PRS_CD) P LEFT OUTER JOIN GET_PRS_POLICY(P.PRS_CD, 1, '01.03.2024') Pol ON ((Pol.PRS_CD_OUT = "
       "P.PRS_CD) AND (Pol.TPP_CD_OUT = 1) AND (Pol.DT_OUT = '01.03.2024'))",
       "1:7201 2:7203"},
  };
  // The query text is streamed into the message, as the cases share this one line and a failure
  // would not otherwise tell which of them it was.
  for (const auto& [sql, expected] : cases) EXPECT_EQ(ValueCommitted(sql).toString(), expected) << sql;
}

// Two policies valid on the date: GET_PRS_POLICY lists both, the latest
// begun first; GET_PRS_POLICY_ONE gives one, of one begin day the higher key.
TEST_F(RepRoutines, OnePolicyOfTwo) {
  // The keys run against the dates on purpose: B began later than A but has the lower key (4
  // against 5), so the begin date must outweigh the key. C, D and E share a begin day and D, with
  // the highest key 9, is inserted between the others, so neither the first nor the last row
  // inserted gives the right answer.
  ExecCommitted({
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH) VALUES (1, '01.05.1980')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (5, 1, 1, 'A', "
      "'01.01.2020')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (4, 1, 1, 'B', "
      "'01.01.2024')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (7, 1, 2, 'C', "
      "'01.01.2024')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (9, 1, 2, 'D', "
      "'01.01.2024')",
      "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES (8, 1, 2, 'E', "
      "'01.01.2024')",
  });
  // The third case asks for a day in 2023, before B began on 01.01.2024, so A is the one policy of
  // type 1 left to choose.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT LIST(PRSINS_POLICY_NMB, ',') FROM GET_PRS_POLICY(1, 1, '01.03.2024')", "B,A"},
      {"SELECT LIST(PRSINS_POLICY_NMB, ',') FROM GET_PRS_POLICY_ONE(1, 1, '01.03.2024')", "B"},
      {"SELECT LIST(PRSINS_POLICY_NMB, ',') FROM GET_PRS_POLICY_ONE(1, 1, '01.03.2023')", "A"},
      {"SELECT LIST(PRSINS_POLICY_NMB || ' ' || TPP_CD_OUT || ' ' || DT_OUT, ',') FROM GET_PRS_POLICY_ONE(1, 2, "
       "'01.03.2024')",
       "D 2 2024-03-01"},
  };
  for (const auto& [sql, expected] : cases) EXPECT_EQ(ValueCommitted(sql).toString(), expected) << sql;
}

// Covers two unrelated routines on separate tables: the walk down the chain of hospital sheets and
// the recalculated sum of a contract.
TEST_F(RepRoutines, TheContinuationsAndTheAdditionalRealisation) {
  // Sheet 3 hangs on sheet 2, which hangs on sheet 1, so finding it from 1 takes more than one
  // step. The procedure calls stand last because they sum the rows inserted before them.
  ExecCommitted({
      "INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR) VALUES (1, NULL)",
      "INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR) VALUES (2, 1)",
      "INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR) VALUES (3, 2)",
      "INSERT INTO HOSPSHEET (HSPSH_ID, HSPSH_ID_PAR) VALUES (4, NULL)",
      "INSERT INTO PAYKIND (PKND_ID, PKND_CF) VALUES (1, 1.5)",
      "INSERT INTO USL (USL_CD) VALUES (7)",
      "INSERT INTO USL (USL_CD) VALUES (8)",
      "INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID) VALUES (50, 1)",
      "INSERT INTO CONTRACT (CNTRCT_ID, PKND_ID, CNTRCT_SM_CR_ADD) VALUES (51, NULL, 99)",
      "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) VALUES (50, "
      "'01.03.2024', 7, 100, 2)",
      "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY) VALUES (50, "
      "'02.03.2024', 8, 10, 1)",
      "EXECUTE PROCEDURE UPD_CONTRACT_SM_CR_ADD(50)",
      "EXECUTE PROCEDURE UPD_CONTRACT_SM_CR_ADD(51)",
  });
  EXPECT_EQ(ValueCommitted("SELECT LIST(HSPSH_ID, ',') FROM GET_HSPSH_CHILD(1)").toString(), "2,3");
  // LIST over no rows gives null rather than an empty text. The starting sheet is not part of its
  // own result, so sheet 4 alone yields nothing.
  EXPECT_TRUE(ValueCommitted("SELECT LIST(HSPSH_ID, ',') FROM GET_HSPSH_CHILD(4)").isNull());
  // (100 * 2 + 10 * 1) * 1.5 = 315: the rows are summed, then multiplied by the coefficient of the
  // contract's pay kind.
  EXPECT_EQ(ValueCommitted("SELECT CNTRCT_SM_CR_ADD FROM CONTRACT WHERE CNTRCT_ID = 50").toDouble(), 315);
  // Contract 51 has neither additional rows nor a pay kind; the 99 it was inserted with must give
  // way to 0.
  EXPECT_EQ(ValueCommitted("SELECT CNTRCT_SM_CR_ADD FROM CONTRACT WHERE CNTRCT_ID = 51").toDouble(), 0);
}
