// The routines the report statements call: the columns added for them.
#include "BrindleTest.h"

#include <gtest/gtest.h>

namespace {
class RepRoutines : public BrindleTest {};
}  // namespace

TEST_F(RepRoutines, TheAddedColumns) {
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
  for (const auto& [sql, expected] : cases) EXPECT_EQ(ValueCommitted(sql).toString(), expected) << sql;
}
