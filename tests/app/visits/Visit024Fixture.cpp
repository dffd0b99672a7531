/*
 * Seeds the database for the 024 visit tests and records message boxes and errors while a test
 * runs. SetUp builds on the base fixture, gathers its inserts in one string list and runs them in
 * a single ExecCommitted call, so list order is insert order. The stored measurements, centile
 * bands and class tables depend on one another, so changing a number in one of them can make the
 * classes stored with the visits wrong. TearDown undoes the set-up in reverse.
 */
#include "Visit024Fixture.h"

// Must stay equal to the text '10.03.2024 09:30' that SetUp stores for visits 900 and 901.
const QDateTime Visit024Test::cVisMoment(QDate(2024, 3, 10), QTime(9, 30));

void Visit024Test::SetUp() {
  // Runs first because the visits below use LPU_ID 1, MDPRSSET_ID 21, PODR_ID 3 and USLGRP_ID 3,
  // for which this method inserts no rows.
  VisitsTest::SetUp();
  // Ages are written as years, then two digits of months: birth on 10.09.2022 and a visit on
  // 10.03.2024 give 1.06, which falls in the epicrisis period 1.00 to 1.11.
  QStringList sql{
      "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE) VALUES (210, '10.09.2022', 0, 1)",
      "INSERT INTO PERSHIST (PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) "
      "VALUES (210, 'Петрова', 'Анна', 'Ивановна', 'Ж', '10.09.2022')",
      "INSERT INTO COMPLAINT (CMPL_ID, CMPL_NAME) VALUES (1, 'Кашель')",
      "INSERT INTO COMPLAINT (CMPL_ID, CMPL_NAME) VALUES (2, 'Насморк')",
      "INSERT INTO STATPRES (STPR_ID, STPR_DESCR, STPR_Z00) VALUES (1, 'Кожа чистая', 1)",
      "INSERT INTO STATPRES (STPR_ID, STPR_DESCR, STPR_Z00) VALUES (2, 'Зев спокоен', 1)",
      "INSERT INTO STATPRES (STPR_ID, STPR_DESCR, STPR_Z00) VALUES (3, 'Хрипы', 0)",
      "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR, RPNM_FILE) VALUES (1, 'К окулисту', 'MedDirR1.fr3')",
      "INSERT INTO MEDDIR (MDDIR_ID, MDDIR_DESCR) VALUES (2, 'К ЛОР-врачу')",
      "INSERT INTO PKZNPR (PKZNPR_ID, PKZNPRGR_CD, PKZNPR_NAME, PKZNPR_AGE_EXT) VALUES (1, 1, 'Ходит', 1.03)",
      "INSERT INTO PKZNPR46GR (PKZNPR46GR_CD, PKZNPR46GR_NAME) VALUES (1, 'Речь')",
      "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_NAME) VALUES (1, 1, 'Говорит фразами')",
      "INSERT INTO PKZNPR46 (PKZNPR46_ID, PKZNPR46GR_CD, PKZNPR46_NAME) VALUES (2, 1, 'Не говорит')",
      "INSERT INTO PKZPOVGR (PKZPOVGR_ID, PKZPOVGR_NAME) VALUES (1, 'Сон')",
      "INSERT INTO PKZPOV (PKZPOV_ID, PKZPOVGR_ID, PKZPOV_NAME, PKZPOV_NORMA) VALUES (1, 1, 'Спокойный', '1')",
      "INSERT INTO PKZPOV (PKZPOV_ID, PKZPOVGR_ID, PKZPOV_NAME, PKZPOV_NORMA) VALUES (2, 1, 'Беспокойный', '0')",
      // Classes by zone, zone sum and zone spread.
      "INSERT INTO CIRCHEAD (CRCHD_ID, CRCHD_NAME, CRCHD_ZONE_NMB_BEG, CRCHD_ZONE_NMB_END) VALUES (1, 'Малая', 1, 1)",
      "INSERT INTO CIRCHEAD (CRCHD_ID, CRCHD_NAME, CRCHD_ZONE_NMB_BEG, CRCHD_ZONE_NMB_END) VALUES (2, 'Средняя', 2, 2)",
      "INSERT INTO CIRCHEAD (CRCHD_ID, CRCHD_NAME, CRCHD_ZONE_NMB_BEG, CRCHD_ZONE_NMB_END) VALUES (3, 'Большая', 3, 7)",
      "INSERT INTO SOMATICH (SMTCH_ID, SMTCH_NAME, SMTCH_ZONE_SM_BEG, SMTCH_ZONE_SM_END) VALUES (1, 'Микросоматотип', 0, 10)",
      "INSERT INTO SOMATICH (SMTCH_ID, SMTCH_NAME, SMTCH_ZONE_SM_BEG, SMTCH_ZONE_SM_END) VALUES (2, 'Мезосоматотип', 11, 15)",
      "INSERT INTO SOMATICH (SMTCH_ID, SMTCH_NAME, SMTCH_ZONE_SM_BEG, SMTCH_ZONE_SM_END) VALUES (3, 'Макросоматотип', 16, 21)",
      "INSERT INTO GARMONICH (GRMNCH_ID, GRMNCH_NAME, GRMNCH_ZONE_SBTR_BEG, GRMNCH_ZONE_SBTR_END) VALUES (1, 'Гармоничное', 0, 1)",
      "INSERT INTO GARMONICH (GRMNCH_ID, GRMNCH_NAME, GRMNCH_ZONE_SBTR_BEG, GRMNCH_ZONE_SBTR_END) VALUES (2, 'Дисгармоничное', 2, 2)",
      "INSERT INTO GARMONICH (GRMNCH_ID, GRMNCH_NAME, GRMNCH_ZONE_SBTR_BEG, GRMNCH_ZONE_SBTR_END) VALUES (3, 'Резко дисгармоничное', 3, 7)",
      "INSERT INTO EPICRDPZN (EPCR_AGE_EXT_BEG, EPCR_AGE_EXT_END, EPCR_DPZN) VALUES (0.00, 0.11, 0.01)",
      "INSERT INTO EPICRDPZN (EPCR_AGE_EXT_BEG, EPCR_AGE_EXT_END, EPCR_DPZN) VALUES (1.00, 1.11, 0.03)",
  };
  // Centile bands (sex, age, begin, end, zone).
  const struct { const char* Table; const char* Prefix; const char* Rows; } bands[] = {
      {"CENTCIRCHEAD", "CNTCHD_", "'Ж',1.06,40,44,1;'Ж',1.06,44,48,2;'Ж',1.06,48,52,3;'Ж',2.00,52,56,4;'М',1.06,44,48,3"},
      {"CENTWEIGHT", "CNTWT_", "'Ж',1.06,8,10,2;'Ж',1.06,10,12,3;'Ж',1.06,12,14,7"},
      {"CENTHEIGHT", "CNTHT_", "'Ж',1.06,70,78,2;'Ж',1.06,78,84,3;'Ж',1.06,84,90,7"},
      {"CENTCIRCCHEST", "CNTCCH_", "'Ж',1.06,40,46,2;'Ж',1.06,46,50,3;'Ж',1.06,50,56,7"},
  };
  // Each ';' part becomes one insert and goes in verbatim as the value list, so it must keep its
  // own quotes and the column order. Neighbouring bands share a bound, such as 44 for the head;
  // the visits' measurements lie strictly inside their bands, so each fits just one.
  for (const auto& b : bands)
    for (const QString& row : QString::fromUtf8(b.Rows).split(';'))
      sql << QStringLiteral("INSERT INTO %1 (%2SEX, %2AGE_EXT, %2VALUE_BEG, %2VALUE_END, %2ZONE_NMB) VALUES (%3)")
                 .arg(QLatin1String(b.Table), QLatin1String(b.Prefix), row);
  // Weight 10.5, height 80 and chest 48 each fall in zone 3: the sum 9 gives SMTCH_ID 1 (0 to 10)
  // and the spread 0 gives GRMNCH_ID 1 (0 to 1). Head 46 falls in zone 2, hence CRCHD_ID 2. Only
  // the first element names std::pair, which is enough to deduce the type of the list.
  for (const auto& [id, moment] : {std::pair{900, "10.03.2024 09:30"}, {901, "10.03.2024 09:30"}, {902, "10.03.2024 15:00"}})
    sql << QStringLiteral("INSERT INTO VISITMED (VISMD_CD, PRS_CD, LPU_ID, VIS_DT, MDPRSSET_ID, PODR_ID, USLGRP_ID, "
                          "VISMD_WEIGHT, VISMD_HEIGHT, VISMD_CIRC_CHEST, VISMD_CIRC_HEAD, SMTCH_ID, GRMNCH_ID, CRCHD_ID, "
                          "ANMNZ_ID, DSUN_CD_CHRON, VISMD_ILL_DAY_CNT, VISMD_TMPRT) VALUES (%1, 210, 1, '%2', 21, 3, 3, "
                          "10.5, 80, 48, 46, 1, 1, 2, 1, 'J069', 2, 36.6)")
               .arg(id)
               .arg(QLatin1String(moment));
  // Only visit 900 gets list rows; 901 and 902 stay without. In VISMEDNPR46 a row fills either the
  // POS or the NEG column and leaves out the other.
  sql << "INSERT INTO VISMEDCMPL (VISMD_CD, CMPL_ID) VALUES (900, 1)"
      << "INSERT INTO VISMEDSTPR (VISMD_CD, STPR_ID) VALUES (900, 1)"
      << "INSERT INTO VISMEDSTPR (VISMD_CD, STPR_ID) VALUES (900, 2)"
      << "INSERT INTO VISMEDMDDIR (VISMD_CD, MDDIR_ID) VALUES (900, 1)"
      << "INSERT INTO VISMEDNPR (VISMD_CD, PKZNPR_ID) VALUES (900, 1)"
      << "INSERT INTO VISMEDNPR46 (VISMD_CD, VISMDNPR46_N_REC, PKZNPR46GR_CD, PKZNPR46POS_ID) VALUES (900, 1, 1, 1)"
      << "INSERT INTO VISMEDNPR46 (VISMD_CD, VISMDNPR46_N_REC, PKZNPR46GR_CD, PKZNPR46NEG_ID) VALUES (900, 2, 1, 2)"
      << "INSERT INTO VISMEDPOV (VISMD_CD, PKZPOVGR_ID, PKZPOVPOS_ID) VALUES (900, 1, 1)";
  ExecCommitted(sql);
  // Created after the inserts, so the recorders cover the test itself and not the preparation
  // above.
  Boxes = std::make_unique<MsgRecorder>();
  Errors = std::make_unique<ErrorCatcher>();
}

void Visit024Test::TearDown() {
  // Reset by hand, last created first: left to the destructor, both recorders would outlive the
  // base TearDown.
  Errors.reset();
  Boxes.reset();
  VisitsTest::TearDown();
}
