#include "ReportSweep.h"

#include "AppProc.h"
#include "DbConnect.h"
#include "DbFixture.h"
#include "ErrorCatcher.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "MsgRecorder.h"
#include "RepRecorder.h"
#include "RepReport.h"
#include "SweepCatalogue.h"
#include "VarUtils.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QPushButton>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {

// ---- the month ------------------------------------------------------------------

// The reference rows every institution shares.
const char* const cShared[] = {
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'TPP_CD_OMS', '1')",
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (5, 'RGN_CD_MAIN', '72')",
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (6, 'RGN_CD_MAIN', '72')",
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST', '1')",
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'DSCH_CD_FIRST_SET', '1')",
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_AMBUL', '1')",
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'VISGL_CD_ZABOL_SET', '1')",
    "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ENABLED) VALUES (5, '000005', 'Поликлиника 5', "
    "'П-ка 5', 1)",
    "INSERT INTO SIZEQTTY (SIZE_ID, SIZE_NAME_SH) VALUES (1, 'посещ')",
    "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME, USLGRP_FIRST_LAST_ONE_DAY) VALUES (1, 'Поликлиника', 1)",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN, USLGRP_CD, USL_CD_EXT, "
    "USL_DT_BEG, PRGTP_ID, USLTP_ID, SELR_CD) VALUES (1, 'A01', 'Прием', 'A01', 'Прием', 1, 1, 'A01', '01.01.2020', 1, 1, "
    "3)",
    // The hospital and day-hospital services.
    "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (2, 'Стационар')",
    "INSERT INTO USLGRP (USLGRP_CD, USLGRP_NAME) VALUES (3, 'Дневной стационар')",
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_STAC', '2')",
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'USLGRP_CD_DAYSTAC', '3')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN, USLGRP_CD, USL_CD_EXT, "
    "USL_DT_BEG, PRGTP_ID) VALUES (2, 'S01', 'Койко-день', 'S01', 'Койко-день', 1, 2, 'S01', '01.01.2020', 1)",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN, USLGRP_CD, USL_CD_EXT, "
    "USL_DT_BEG, PRGTP_ID) VALUES (3, 'D01', 'Пациенто-день', 'D01', 'Пациенто-день', 1, 3, 'D01', '01.01.2020', 1)",
    // An examination header with its one service, printed on a direction sheet.
    // A dentist's visit of the out-patient forms' group 3.
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN, USLGRP_CD, USL_CD_EXT, "
    "USL_DT_BEG) VALUES (6, 'C01', 'Прием стоматолога', 'C01', 'Прием стоматолога', 1, 3, '1.1.3.156', '01.01.2020')",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN, USLGRP_CD, USL_DT_BEG, "
    "USL_MDEXMDIR_HDR, USL_MDEXMDIR_COPY_CNT) VALUES (5, 'B05', 'Обследование', 'B05', 'Обследование', 1, 1, "
    "'01.01.2020', 1, 1)",
    "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME, USL_CD_JOIN, USL_NAME_JOIN, SIZE_ID_MAIN, USLGRP_CD, USL_DT_BEG, "
    "USL_ID_PAR) VALUES (4, 'B05.1', 'Анализ крови', 'B05.1', 'Анализ крови', 1, 1, '01.01.2020', 5)",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (1, 'ОМС')",
    "INSERT INTO TYPEPAY (TPP_CD, TPP_NAME) VALUES (2, 'Платно')",
    "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGNTP_CD) VALUES ('72', 'Тюменская', 'обл', 1)",
    "INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR, RGNTP_CD) VALUES ('45', 'Курганская', 'обл', 2)",
    "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (8, '72001', 'Страховая А', '72')",
    "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (9, '72002', 'Страховая Б', '72')",
    "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME, RGN_CD) VALUES (10, '45001', 'Страховая В', '45')",
    "INSERT INTO RCCW (RCCW_CD, RCCW_NAME_SH) VALUES ('643', 'Россия')",
    "INSERT INTO RCCW (RCCW_CD, RCCW_NAME_SH) VALUES ('112', 'Беларусь')",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME, DS_ENABLED) VALUES (1, 'E66', 'E66', "
    "'Ожирение', 'Ожирение', 1)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME, DS_DSP_UCH, DS_ENABLED) VALUES (2, 'I11', "
    "'I11', 'Гипертония', 'Гипертония', 1, 1)",
    // Two skin diagnoses of the skin and venereal dispensary's list.
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME, DS_ENABLED) VALUES (4, 'L100', 'L10.0', "
    "'Пузырчатка', 'Пузырчатка', 1)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME, DS_ENABLED) VALUES (5, 'L200', 'L20.0', "
    "'Почесуха', 'Почесуха', 1)",
    // Pharyngitis of the influenza and respiratory counts; early syphilis and
    // scabies of the venereal and skin forms.
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME, DS_ENABLED) VALUES (6, 'J02', 'J02', "
    "'Фарингит', 'Фарингит', 1)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME, DS_ENABLED) VALUES (7, 'A510', 'A51.0', "
    "'Первичный сифилис', 'Первичный сифилис', 1)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME, DS_ENABLED) VALUES (8, 'B86', 'B86', "
    "'Чесотка', 'Чесотка', 1)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME, DS_ENABLED) VALUES (9, 'S000', 'S00.0', "
    "'Ушиб головы', 'Ушиб головы', 1)",
    "INSERT INTO DIAGNS (DS_ID, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME, DS_ENABLED) VALUES (10, 'P070', 'P07.0', "
    "'Малая масса тела', 'Малая масса тела', 1)",
    // The reference books the reports read beside the month's rows.
    "INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (1, '1', 'Слесарь')",
    "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (1, '1', 'Работающий')",
    "INSERT INTO SOCST (SCST_ID, SCST_CD, SCST_NAME) VALUES (3, '3', 'Неорганизованный')",
    "INSERT INTO PRVLG (PRVLG_ID, PRVLG_CD, PRVLG_NAME) VALUES (1, '010', 'Инвалид войны')",
    "INSERT INTO DSCHAR (DSCH_CD, DSCH_CD_EXT, DSCH_NAME, DSCH_DT_BEG) VALUES (1, '1', 'Острое', '01.01.2020')",
    "INSERT INTO DISPCAUSE (DSPCS_CD, DSPCS_NAME) VALUES (1, 'Выздоровление')",
    "INSERT INTO RSLTOBR (RSLTOBR_ID, RSLTOBR_DT_BEG, RSLTOBR_NAME, USLGRP_ID) VALUES (1, '01.01.2020', 'Выздоровление', 1)",
    "INSERT INTO CAUSEFAIL (CSFL_ID, CSFL_NAME) VALUES (1, 'Отказ пациента')",
    "INSERT INTO CATEGJOB (CTGJB_ID, CTGJB_CD, CTGJB_CD_JOIN, CTGJB_LEV, CTGJB_NAME, CTGJB_NAME_JOIN) VALUES (1, '1', '1', 1, "
    "'Рабочие', 'Рабочие')",
    "INSERT INTO CATEGAGE (CTGAGE_CD, CTGAGE_MORE_EQ, CTGAGE_LESS_EQ, CTGAGE_NAME) VALUES (1, 0, 17, 'Дети')",
    "INSERT INTO DOCUMPERS (DCMPRS_ID, DCMPRS_NAME, DCMPRS_DT_BEG) VALUES (1, 'Паспорт', '01.01.2000')",
    "INSERT INTO USLOPERATION (USLOPER_ID, OPER_ID, USL_ID, USLOPER_DT_BEG) VALUES (1, 1, 1, '01.01.2020')",
    "INSERT INTO USLMEDSPEC (USL_ID, MDSPC_ID) VALUES (1, 7)",
    "INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES (1, 0)",
    "INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES (1, 1)",
    "INSERT INTO NASTPADDR (ADDR_ID) VALUES (1)",
    "INSERT INTO CRMDEV (CRMD_ID, CRMD_DESCR, CRMD_SERIAL_NUMBER) VALUES (1, 'Касса 1', '0001')",
    "INSERT INTO OSSIDTPCRIT (OSSIDTPCRT_ID, OSSIDTPCRT_CHECKED, OSSIDTPCRT_NAME, OSSIDTPCRT_PRTY) VALUES (1, 1, "
    "'Группа услуг', 1)",
    "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Профосмотр')",
    "INSERT INTO PRFMED (PRFMD_ID, PRFMD_NAME) VALUES (5, 'Терапия')",
    "INSERT INTO PAYKIND (PKND_ID, PKND_NAME, PKND_CF) VALUES (1, 'Обычный', 1)",
    "INSERT INTO OSSIDTYPE (OSSIDTP_CD, OSSIDTP_NAME, OSSIDTP_ENABLED) VALUES (1, 'Поликлиника', 1)",
    "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_CD_JOIN, JOB_NAME, JOB_BRANCH) VALUES (10, '000010', 'Z10', 'Завод', 1)",
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'SCST_ID_UNORGANIZ', '3')",
    "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, PRFMD_ID, MDSPC_DT_BEG, MDEDCTNTP_ID) VALUES (7, 27, "
    "'Терапия', 5, '01.01.2020', 1)",
    "INSERT INTO USGRANT (USER_ID, USER_NAME, USER_DESCR, USGR_SURNAME, USGR_DT_BEG, REPORT_ENABLED) VALUES (1, "
    "'SYSDBA', 'Администратор', 'Иванов', '01.01.2020', 1)",
    "INSERT INTO DOCTUSLCF (DOCT_ID, USL_ID, DOCTUSLCF_DT, DOCTUSLCF_SLRY) VALUES (100, 1, '01.01.2024', 10)",
    "INSERT INTO BLOODTSTSTATE (BLDTS_ID, BLDTS_CD, BLDTS_NAME) VALUES (1, '01', 'Отрицательный')",
    "INSERT INTO VISGOAL (VISGL_CD, VISGL_NAME, VISGL_DT_BEG) VALUES (1, 'Заболевание', '01.01.2020')",
    "INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'O01', 'Перевязка', '01.01.2020')",
    // Reference books of their own prints: similar diagnoses, a service
    // programme, a work condition and an examination template.
    "INSERT INTO DSSMLR (DSUN_CD, DSUN_CD_SMLR) VALUES ('E66', 'I11')",
    // A diagnosis under obesity; a contraception method.
    "INSERT INTO DIAGNS (DS_ID, DS_ID_PAR, DSUN_CD, DS_CD_JOIN, DS_NAME_JOIN, DS_NAME) VALUES (3, 1, 'E66.0', 'E66.0', "
    "'Ожирение алиментарное', 'Ожирение алиментарное')",
    "INSERT INTO CONTR (CONTR_CD, CONTR_NAME) VALUES (1, 'Внутриматочная')",
    "INSERT INTO GRPZD (GRPZD_ID, GRPZD_CD, GRPZD_NAME) VALUES (1, '1', 'Первая')",
    // The town of the address classifier with a street and a street no longer in it.
    "INSERT INTO SOCRBASE (LVL, SCNAME, SOCRNAME, KOD_T_ST) VALUES ('5', 'ул', 'Улица', '529')",
    "INSERT INTO KLADR (ADDR_ID, CODE, NAME, SOCR, KLADR_ACTIVE) VALUES (1, '7200000100000', 'Тюмень', 'г', 1)",
    "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (1, '72000001000000100', 'Ленина', 'ул', 1)",
    "INSERT INTO STRT (STRT_ID, CODE, NAME, SOCR, STRT_ACTIVE) VALUES (2, '72000001000000200', 'Старая', 'ул', 0)",
    // The hospital a course transfers its patient to; death as a course outcome.
    "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ENABLED) VALUES (7, '000007', 'Областная больница', "
    "'ОБ', 1)",
    "INSERT INTO ISHODZAB (ISHDZAB_ID, ISHDZAB_NAME, ISHDZAB_DT_BEG) VALUES (9, 'Смерть', '01.01.2020')",
    "INSERT INTO GLBVAR (LPU_ID, GLBV_CD, GLBV_VALUE) VALUES (-1, 'ISHDZAB_ID_DEATH_STAC', '9')",
    // The operator's change of the month.
    "INSERT INTO LOGCHANGE (LGCH_ACTION, LGCH_DT, LGCH_KEY_ID, LGCH_TABLE_NAME, LGCH_USER_NAME, PRS_ID) VALUES ('I', "
    "'12.03.2024 10:00:00', 1, 'PERSON', 'SYSDBA', 1)",
    "INSERT INTO PROGRAMUSL (PRGUSL_ID, PRGUSL_CD, PRGUSL_DT, PRGUSL_NAME) VALUES (1, 'П1', '01.01.2024', 'Программа')",
    "INSERT INTO PROGRAMUSLITM (PRGUSL_ID, USL_ID, TPP_ID, PRGUSLITM_QTTY, PRGUSLITM_PRICE) VALUES (1, 1, 1, 1, 100)",
    "INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_CD, WRKENV_CD_KEY, WRKENV_LEV, WRKENV_DT_BEG, WRKENV_NAME, "
    "WRKENV_NAME_JOIN) VALUES (1, 0, '1', '1', 1, '01.01.2020', 'Шум', 'Шум')",
    "INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, OPER_ID) VALUES (1, 1, 1, 1)",
    "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, USL_CD_JOIN) VALUES (1, 1, 1, 'A01')",
    "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END) VALUES "
    "(1, 'М', 18, 99)",
    // A criterion of the registry type.
    "INSERT INTO OSSIDTPPRM (OSSIDTPPRM_ID, OSSIDTP_CD, USLGRP_CD) VALUES (1, 1, 1)",
};

// The month of one institution @L: keys #n are the institution's base plus
// n, @A to @D its four patients' surnames (A insured here, B foreign, C
// insured out of region, D a woman under dispensary observation).
const char* const cMonth[] = {
    "INSERT INTO PODR (PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN, LPU_ID) VALUES (#5, 'Т#5', 'Терапия #5', @L)",
    "INSERT INTO MEDPERSSET (MDPRSSET_ID, MDPRSSET_DESCR, LPU_ID) VALUES (#1, 'Терапевт #1', @L)",
    "INSERT INTO DOCT (DOCT_ID, DOCT_CD) VALUES (#100, 'D#100')",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (#11, #100, 7)",
    "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID) VALUES (#1, #11, 1, @L)",
    // The staff set's nurse.
    "INSERT INTO DOCT (DOCT_ID, DOCT_CD) VALUES (#101, 'D#101')",
    "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (#12, #101, 7)",
    "INSERT INTO MEDPERSSETITM (MDPRSSET_ID, DOCTSPC_ID, DOCTSPC_MAIN, LPU_ID) VALUES (#1, #12, 0, @L)",
    "INSERT INTO UCH (UCH_CD, UCH_NAME, UCH_NMB, LPU_ID, DOCT_ID) VALUES (#1, 'Участок #1', '#1', @L, #100)",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, PRS_SRVCE_DT_BEG, RCCW_CD) VALUES (#1, "
    "'01.05.1970', 0, 0, '05.03.2024', '643')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, RCCW_CD) VALUES (#2, '01.06.1990', 0, 0, '112')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, RCCW_CD) VALUES (#3, '01.07.1985', 0, 0, '643')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, RCCW_CD) VALUES (#4, '01.08.1950', 0, 0, '643')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
    "(#1, #1, '@A', 'Иван', 'Петрович', 'М', '01.01.2000')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
    "(#2, #2, '@B', 'Ван', 'Ли', 'М', '01.01.2000')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
    "(#3, #3, '@C', 'Сергей', 'Иванович', 'М', '01.01.2000')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
    "(#4, #4, '@D', 'Анна', 'Сергеевна', 'Ж', '01.01.2000')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, PRSINS_POLICY_NMB, "
    "PRSINS_DT_BEG) VALUES (#100, #1, 1, 8, 1, 'А', '#111', '01.01.2020')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES "
    "(#102, #3, 1, 10, 3, '#333', '01.01.2020')",
    "INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_NMB, PRSINS_DT_BEG) VALUES "
    "(#103, #4, 1, 9, 3, '#444', '01.01.2020')",
    "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (#1, #1, #1, '01.01.2020')",
    "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (#4, #4, #1, '01.01.2020')",
    "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, JOB_ID, SCST_ID, PRSSCST_DT_BEG) VALUES (#1, #1, 10, 1, '01.01.2020')",
    // Visits of the month, each with its service and main diagnosis; the
    // first three inside closed cases.
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, PODR_ID, VISMD_DT_NEXT, VISGL_CD) VALUES (#10, "
    "#1, '05.03.2024', #1, @L, #5, '31.03.2024', 1)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, PODR_ID, VISGL_CD) VALUES (#11, #2, "
    "'06.03.2024', #1, @L, #5, 1)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, PODR_ID, VISGL_CD) VALUES (#12, #3, "
    "'07.03.2024', #1, @L, #5, 1)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, PODR_ID, VISGL_CD) VALUES (#13, #4, "
    "'11.03.2024', #1, @L, #5, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, PRSSL_CLOSED) VALUES "
    "(#10, #10, 1, 1, 1, 1, #30, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, PRSSL_CLOSED) VALUES "
    "(#11, #11, 1, 1, 1, 1, #31, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, PRSSL_ID, PRSSL_CLOSED) VALUES "
    "(#12, #12, 1, 1, 1, 1, #32, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (#13, #13, 1, 1, 1, 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (#10, #10, #1, 'I11', 1, 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (#18, #10, #1, 'E66', 2)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (#11, #11, #2, 'E66', 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (#12, #12, #3, 'I11', 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (#13, #13, #4, 'I11', 1, 1)",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, LPU_ID, PRSSL_DT_CREATE, PRSSL_DT_BEG, PRSSL_DT_END) "
    "VALUES (#30, #1, 1, 1, @L, '01.03.2024 10:00:00', '01.03.2024', '20.03.2024')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, LPU_ID, PRSSL_DT_CREATE, PRSSL_DT_BEG, PRSSL_DT_END) "
    "VALUES (#31, #2, 1, 1, @L, '01.03.2024 10:00:00', '06.03.2024', '21.03.2024')",
    "INSERT INTO PERSSLUCH (PRSSL_ID, PRS_CD, USL_CD, TPP_CD, LPU_ID, PRSSL_DT_CREATE, PRSSL_DT_BEG, PRSSL_DT_END) "
    "VALUES (#32, #3, 1, 1, @L, '01.03.2024 10:00:00', '07.03.2024', '22.03.2024')",
    "INSERT INTO PERSSLUCHMDEXMTP (PRSSL_ID, MDEXMTP_ID) VALUES (#30, 1)",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC) VALUES (#30, #30, 4, 1)",
    // Patient A's case is of his employer's request, his card begun in the
    // month; its visit service is of the case's scheme and paid.
    "INSERT INTO REQUEST (RQST_ID, LPU_ID, JOB_ID, RQST_NMB, RQST_DT, RQST_JOB_NAME, RQST_DESCR) VALUES (#1, @L, 10, "
    "#1, '01.03.2024', 'Завод', 'Профосмотр')",
    "UPDATE PERSSLUCH SET RQST_ID = #1, PRSSL_DT_PRSCRD_BEG = '05.03.2024', RSLTSLDSP_ID = 12 WHERE PRSSL_ID = #30",
    "INSERT INTO PERSSLUCHUSL (PRSSLU_ID, PRSSL_ID, USL_ID, PRSSLU_USL_EXEC, PRSSLU_USL_PAY) VALUES (#29, #30, 1, 1, 1)",
    // The case's attribute and its questionnaire's answer.
    "INSERT INTO PERSSLUCHATTR (PRSSL_ID, PRSSLATTR_ID) VALUES (#30, 1)",
    "INSERT INTO PERSSLUCHANSW (PRSSL_ID, QSTN_ID, ANSW_ID, DSUN_CD) VALUES (#30, 1, 1, 'E66')",
    // The case's questionnaire found obesity and an indication.
    "INSERT INTO PERSSLUCHANSWRSLT (PRSSL_ID, QSTNGRP_ID, PRSSLANSWRSLT_ID, DSUN_CD, INDCEXM_ID) VALUES (#30, 1, #30, "
    "'E66', 1)",
    // Patient A's sick leave of the month, opened and closed by the
    // institution's doctor for his hypertension.
    "INSERT INTO HOSPSHEET (HSPSH_ID, PRS_ID, HSPSH_NMB, HSPSH_PRIMARY, DSUN_CD_END, HSPSHSL_DT_BEG, HSPSHSL_DT_END, "
    "DOCT_ID_END, PODR_ID_END, LPU_ID_END) VALUES (#1, #1, '#1', 1, 'I11', '05.03.2024', '15.03.2024', #100, #5, @L)",
    "INSERT INTO HOSPSHEETITM (HSPSH_ID, DOCT_ID, DSUN_CD, HSPSHITM_DT_BEG, HSPSHITM_DT_END, LPU_ID) VALUES (#1, #100, "
    "'I11', '05.03.2024', '15.03.2024', @L)",
    // A course of the department with its diagnoses; a dispensary record.
    "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, PODR_ID, "
    "LPU_ID) VALUES (#20, #1, 1, 1, '01.03.2024', '05.03.2024', 5, #5, @L)",
    "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (#20, 'E66', 1)",
    "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (#20, 'E66', 1)",
    // Patient A was transferred to the regional hospital at the course's end.
    "UPDATE PERSCURS SET LPU_ID_OUT = 7 WHERE PRSCS_CD = #20",
    // Patient C's one-day course ended in death.
    "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, PODR_ID, "
    "LPU_ID, ISHDZAB_ID) VALUES (#22, #3, 1, 1, '15.03.2024', '16.03.2024', 1, #5, @L, 9)",
    "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (#22, 'I11', 1)",
    // Patient A's suspected cancer of the month.
    "INSERT INTO PERSSLONC (PRSSLONC_ID, PRS_ID, DSUN_CD, PRSSLONC_DT, PRSSLONC_SUSP) VALUES (#1, #1, 'E66', "
    "'15.03.2024', 1)",
    // The foreign patient's course still open at the month's end.
    "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PODR_ID, LPU_ID) VALUES (#21, #2, 1, 1, "
    "'25.03.2024', #5, @L)",
    "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (#21, 'E66', 1)",
    "INSERT INTO PERSCURSOPER (PRSCSOP_ID, PRSCS_ID, OPER_ID, USL_ID, PRSCSOP_CNT, PRSCSOP_DT_BEG, MDPRSSET_ID) VALUES "
    "(#1, #20, 1, 1, 1, '02.03.2024', #1)",
    "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, PRSDSP_HT_REQ) VALUES (#1, #4, #13, 1)",
    "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN) VALUES (#1, '25.03.2024')",
    // Patient C taken under the skin dispensary's observation for two
    // diagnoses at one visit; one of them removed at a later visit.
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, PODR_ID, VISGL_CD) VALUES (#15, #3, "
    "'18.03.2024', #1, @L, #5, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (#15, #15, 1, 1, 1, 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (#15, #15, #3, 'L100', 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (#16, #15, #3, 'L200', 2)",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, PODR_ID, VISGL_CD) VALUES (#16, #3, "
    "'25.03.2024', #1, @L, #5, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (#16, #16, 1, 1, 1, 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (#17, #16, #3, 'L200', 1)",
    "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG) VALUES (#2, #3, #15)",
    // The district patients' visits give their health group.
    "UPDATE VISITMED SET GRPZD_ID = 1 WHERE VISMD_CD IN (#10, #13)",
    // Patient D's twins, born during her course of the month, of her
    // district, unorganised and without visits.
    "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, PODR_ID, "
    "LPU_ID) VALUES (#23, #4, 1, 1, '10.03.2024', '14.03.2024', 5, #5, @L)",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, RCCW_CD) VALUES (#5, '12.03.2024', 0, 1, '643')",
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, RCCW_CD) VALUES (#6, '12.03.2024', 0, 1, '643')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
    "(#5, #5, '@D', 'Мария', 'Ивановна', 'Ж', '12.03.2024')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
    "(#6, #6, '@D', 'Дарья', 'Ивановна', 'Ж', '12.03.2024')",
    "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, PRSCS_ID_BITH) VALUES (#5, #4, #23)",
    "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, PRSCS_ID_BITH) VALUES (#6, #4, #23)",
    "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (#5, #5, #1, '12.03.2024')",
    "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (#6, #6, #1, '12.03.2024')",
    // A patient of the district last seen more than two years before.
    "INSERT INTO PERSON (PRS_CD, PRS_DT_BITH, PRS_ANONIM, PRS_IMMATURE, RCCW_CD) VALUES (#7, '01.02.1960', 0, 0, '643')",
    "INSERT INTO PERSHIST (PRSHIST_ID, PRS_ID, PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX, PRS_DT_UPDATE) VALUES "
    "(#7, #7, '@C', 'Павел', 'Ильич', 'М', '01.01.2000')",
    "INSERT INTO PERSUCH (PRSUCH_ID, PRS_CD, UCH_CD, PRSUCH_DT_BEG) VALUES (#7, #7, #1, '01.01.2020')",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, PODR_ID, VISGL_CD) VALUES (#17, #7, "
    "'15.02.2021', #1, @L, #5, 1)",
    "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (#5, #5, 3, '12.03.2024')",
    "INSERT INTO PERSSOCST (PRSSCST_ID, PRS_CD, SCST_ID, PRSSCST_DT_BEG) VALUES (#6, #6, 3, '12.03.2024')",
    "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, VISMD_ID_END) VALUES (#3, #3, #16, #16)",
    // The institution's item of header 202403 with its closed cases.
    "INSERT INTO OSSIDHDITM (OSSIDHDITM_ID, LPU_ID, OSSIDHD_ID, TPP_CD, OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END) VALUES (@L, "
    "@L, 202403, 1, '01.03.2024', '31.03.2024')",
    "INSERT INTO REESTR (PRS_CD, OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, USL_ID_OSSID, TPP_CD, INSC_CD, VISMD_CD, "
    "VISUSL_QTY, USLPR_PRICE, USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG, RGN_CD, RGNTP_CD) VALUES (#1, 202403, "
    "@L, 1, 1, 1, 8, #10, 1, 100, 100, 1, 3, 5, '05.03.2024', '72', 1)",
    "INSERT INTO REESTR (PRS_CD, OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, USL_ID_OSSID, TPP_CD, INSC_CD, VISMD_CD, "
    "VISUSL_QTY, USLPR_PRICE, USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG) VALUES (#2, 202403, @L, 1, 1, 1, 8, "
    "#11, 1, 100, 100, 1, 3, 5, '06.03.2024')",
    "INSERT INTO REESTR (PRS_CD, OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, USL_ID_OSSID, TPP_CD, INSC_CD, VISMD_CD, "
    "VISUSL_QTY, USLPR_PRICE, USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG, RGN_CD, RGNTP_CD) VALUES (#3, 202403, "
    "@L, 1, 1, 1, 10, #12, 1, 100, 100, 1, 3, 5, '07.03.2024', '45', 2)",
    // The item's rows were rendered by the institution's staff set.
    "UPDATE REESTR SET MDPRSSET_ID = #1 WHERE OSSIDHDITM_ID = @L",
    // The rows are primary accounts of the department, of price category 1
    // counted by quantity, each with its visit date; patient A's row is of
    // a patient under dispensary observation.
    "UPDATE REESTR SET VIS_DT = DT_BEG, OSSIDACCTP_ID = 0, PODR_ID = #5, CLCR_CD = 1, SELR_CD = 1 WHERE OSSIDHDITM_ID = "
    "@L",
    "UPDATE REESTR SET PRSDSP_STATE = 1, DSUN_CD = 'I11' WHERE (OSSIDHDITM_ID = @L) AND (PRS_CD = #1)",
    // A corrective account row of patient D's visit.
    "INSERT INTO REESTR (PRS_CD, OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, USL_ID_OSSID, TPP_CD, INSC_CD, VISMD_CD, "
    "VISUSL_QTY, USLPR_PRICE, USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG, VIS_DT, RGN_CD, RGNTP_CD, "
    "OSSIDACCTP_ID, PODR_ID, MDPRSSET_ID) VALUES (#4, 202403, @L, 1, 1, 1, 9, #13, 1, 100, 100, 1, 3, 5, '11.03.2024', "
    "'11.03.2024', '72', 1, 1, #5, #1)",
    // Patient A's course as a hospital stay and patient C's as a day-hospital one.
    "INSERT INTO REESTR (PRS_CD, OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, USL_ID_OSSID, TPP_CD, INSC_CD, PRSCS_CD, "
    "VISUSL_QTY, USLPR_PRICE, USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG, RGN_CD, RGNTP_CD, OSSIDACCTP_ID, "
    "PODR_ID, MDPRSSET_ID) VALUES (#1, 202403, @L, 1, 2, 1, 8, #20, 5, 100, 500, 1, 1, 5, '01.03.2024', '72', 1, 0, #5, "
    "#1)",
    "INSERT INTO REESTR (PRS_CD, OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, USL_ID_OSSID, TPP_CD, INSC_CD, PRSCS_CD, "
    "VISUSL_QTY, USLPR_PRICE, USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG, RGN_CD, RGNTP_CD, OSSIDACCTP_ID, "
    "PODR_ID, MDPRSSET_ID) VALUES (#3, 202403, @L, 1, 3, 1, 10, #22, 1, 100, 100, 1, 2, 5, '15.03.2024', '45', 2, 0, "
    "#5, #1)",
    // Patient A's hospital stay directed by the institution.
    "UPDATE REESTR SET LPU_ID_DIR = @L WHERE (OSSIDHDITM_ID = @L) AND (PRSCS_CD = #20)",
    // The foreign patient's paid contract, paid in the month.
    "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PKND_ID, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCT_SM, "
    "CNTRCT_SM_CR, CNTRCT_SM_DB, PODR_ID, DOCTSPC_ID, TPP_ID, CNTRCT_ENABLED) VALUES (#1, @L, #2, 1, 'Д-#1', "
    "'01.03.2024', '31.12.2024', 100, 100, 100, #5, #11, 2, 1)",
    // Patient A's contract of the month, ended with 50 still owed.
    "INSERT INTO CONTRACT (CNTRCT_ID, LPU_ID, PRS_ID, PKND_ID, CNTRCT_NMB_REG, CNTRCT_NMB, CNTRCT_DT_BEG, CNTRCT_DT_END, "
    "CNTRCT_SM, CNTRCT_SM_CR, CNTRCT_SM_DB, PODR_ID, DOCTSPC_ID, TPP_ID, CNTRCT_ENABLED) VALUES (#2, @L, #1, 1, 'Д-#2', "
    "#2, '01.03.2024', '25.03.2024', 150, 100, 150, #5, #11, 2, 1)",
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (#1, #1, 1)",
    "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE) VALUES (#1, 1, 1, 100)",
    "INSERT INTO CONTRACTPAY (CNTRCTPY_ID, CNTRCTANNX_ID, CHECKTP_ID, CNTRCTPY_DT, CNTRCTPY_RSLT_CD, CNTRCTPY_SM_CR, "
    "CNTRCTPY_CHECK_NMB, PODR_ID, USER_NAME) VALUES (#1, #1, 1, '10.03.2024', 0, 100, '#1', #5, 'SYSDBA')",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, PODR_ID) VALUES (#14, #2, '10.03.2024', #1, "
    "@L, #5)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY, CNTRCTANNX_ID) VALUES (#14, #14, "
    "1, 2, 1, 1, #1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD) VALUES (#14, #14, #2, 'E66', 1)",
    // Patient A's emergency notice, found and confirmed by the institution.
    "INSERT INTO EXTRANOTIF (EXNTF_ID, PRS_ID, DSUN_CD, EXNTF_DT, EXNTF_DT_DS, EXNTF_NMB, LPU_ID_FIND, LPU_ID_CONF) "
    "VALUES (#1, #1, 'E66', '12.03.2024', '12.03.2024', '#1', @L, @L)",
    // Patient C's and D's notices of early syphilis and scabies, found at
    // out-patient visits (information source 2).
    "INSERT INTO EXTRANOTIF (EXNTF_ID, PRS_ID, DSUN_CD, EXNTF_DT, EXNTF_DT_DS, EXNTF_NMB, LPU_ID_FIND, LPU_ID_CONF, "
    "DTSRCINF_ID, USLGRP_ID) VALUES (#2, #3, 'A510', '15.03.2024', '15.03.2024', '#2', @L, @L, 2, 1)",
    "INSERT INTO EXTRANOTIF (EXNTF_ID, PRS_ID, DSUN_CD, EXNTF_DT, EXNTF_DT_DS, EXNTF_NMB, LPU_ID_FIND, LPU_ID_CONF, "
    "DTSRCINF_ID, USLGRP_ID) VALUES (#3, #4, 'B86', '16.03.2024', '16.03.2024', '#3', @L, @L, 2, 1)",
    // Patient A's pharyngitis, first registered at a visit of the month.
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, PODR_ID, VISGL_CD) VALUES (#19, #1, "
    "'20.03.2024', #1, @L, #5, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (#19, #19, 1, 1, 1, 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (#19, #19, #1, 'J02', 1, 1)",
    // Patient A's blood test taken by the institution, with its guarantee letter.
    "INSERT INTO BLOODTSTDATA (BLDTD_ID, PRS_ID, BLDTD_DT_INP, BLDTD_REC_NMB, BLDTS_ID, LPU_ID_INP, DSUN_CD_OUT, "
    "BLDTD_DT_OUT) VALUES (#1, #1, '12.03.2024', '#1', 1, @L, 'E66', '14.03.2024')",
    "INSERT INTO BLOODTSTDISPGRNT (BLDTDG_ID, BLDTDG_DT, BLDTD_ID, LPU_ID) VALUES (#1, '15.03.2024', #1, @L)",
    // The foreign patient's payment certificate for the tax office.
    "INSERT INTO PERSCERTIFPAY (PRSCRTFP_ID, LPU_ID, PRS_ID, PRSCRTFP_DT, PRSCRTFP_NMB, PRSCRTFP_YEAR, "
    "PRSCRTFP_YEAR_REP, PRSCRTFP_SM_1, PRSCRTFP_SM_2) VALUES (#1, @L, #2, '15.03.2024', #1, 2024, 2024, 100, 0)",
    // Patient A's card of the department; patient D's service ended in the month.
    "INSERT INTO PERSCRD (PRS_CD, PODR_ID, PRSCRD_NMB, PRSCRD_DT_BEG) VALUES (#1, #5, '#1', '01.01.2020')",
    "UPDATE PERSON SET PRS_SRVCE_DT_BEG = '01.01.2020', PRS_SRVCE_DT_END = '20.03.2024' WHERE PRS_CD = #4",
    "INSERT INTO CONTRACTPAYSMITM (CNTRCTPY_ID, PYMODE_ID, CNTRCTPYSI_SM) VALUES (#1, 1, 100)",
    "UPDATE CONTRACTPAY SET CRMD_ID = 1 WHERE CNTRCTPY_ID = #1",
    // The payment's service, and the payment as the certificate's item.
    "INSERT INTO CONTRACTPAYITM (CNTRCTPY_ID, USL_ID, CNTRCTPYI_QTTY) VALUES (#1, 1, 1)",
    "INSERT INTO PERSCERTIFPAYITM (PRSCRTFP_ID, CNTRCTPY_ID, PYMODE_ID, USLTP_ID) VALUES (#1, #1, 1, 1)",
    // The service's price at the institution; the doctor's own service.
    "INSERT INTO USLPRICE (USLPR_ID, LPU_ID, USL_CD, TPP_CD, USLPR_DT, USLPR_PRICE) VALUES (#1, @L, 1, 1, "
    "'01.01.2024', 100)",
    "INSERT INTO DOCTUSL (DOCT_ID, USL_ID, DOCTU_DT_BEG) VALUES (#100, 1, '01.01.2020')",
    // A house of the district; patient D's contraception begun at her visit.
    "INSERT INTO UCHADDRHS (UCHAH_ID, UCH_CD, ADDR_ID, STRT_ID, UCHAH_HS_NMB, UCHAH_HS_KEY) VALUES (#1, #1, 1, 1, 1, "
    "'1')",
    // Patient A lives in the district's street; patient C is registered in
    // a street no longer in the classifier.
    "UPDATE PERSON SET ADDR_ID_PLC = 1, STRT_ID_PLC = 1, PRS_HS_NMB_PLC = 1, PRS_HS_KEY_PLC = '1' WHERE PRS_CD = #1",
    "UPDATE PERSON SET ADDR_ID_REG = 1, STRT_ID_REG = 2 WHERE PRS_CD = #3",
    "INSERT INTO PERSCONTR (PRSCNTR_ID, CNTR_ID, PRS_CD, VISMD_CD_BEG, PRSCNTR_DT_BEG) VALUES (#1, 1, #4, #13, "
    "'11.03.2024')",
    // Patient A's privilege, his direction to the regional hospital; patient
    // D's disability; the diagnosis of D's observation; the days of A's
    // course; the laboratory study of A's notice; the doctor's department;
    // the institution's licence; a credit addition to A's contract.
    "INSERT INTO PERSPRVLG (PRSPRVLG_ID, PRS_CD, PRVLG_ID, PRSPRVLG_DT_BEG, PRSPRVLG_NMB) VALUES (#1, #1, 1, "
    "'01.01.2020', '#1')",
    "INSERT INTO PERSDIR (PRSDIR_CD, PRS_CD, LPU_ID, LPU_ID_TO, PODR_ID, MDPRSSET_ID, DSUN_CD, PRSDIR_DT, PRSDIR_NMB) "
    "VALUES (#1, #1, @L, 7, #5, #1, 'I11', '12.03.2024', '#1')",
    "INSERT INTO PERSINV (PRSINV_ID, PRS_CD, INV_ID, PRSINV_DT_BEG) VALUES (#1, #4, 1, '01.01.2020')",
    "INSERT INTO PERSDISPDS (PRSDSP_ID, DSUN_CD, DSTP_ID) VALUES (#1, 'I11', 1)",
    "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (#20, '02.03.2024')",
    "INSERT INTO EXTRANOTIFLABSTD (EXNTF_ID, LBSTD_ID) VALUES (#1, 1)",
    "INSERT INTO DOCTPODR (DOCTSPC_ID, PODR_ID, DOCTPODR_DT_BEG) VALUES (#11, #5, '01.01.2020')",
    "INSERT INTO LPULICENSE (LPU_ID, LPULIC_DT_BEG, LPULIC_DESCR) VALUES (@L, '01.01.2020', 'Лицензия')",
    "INSERT INTO CONTRACTCRADD (CNTRCT_ID, CNTRCTCRADD_DT, USL_ID, CNTRCTCRADD_PRICE, CNTRCTCRADD_QTTY, DOCTSPC_ID) "
    "VALUES (#2, '20.03.2024', 1, 20, 1, #11)",
    // Patient A's contract has its annex and service, rendered by the staff set.
    "INSERT INTO CONTRACTANNX (CNTRCTANNX_ID, CNTRCT_ID, CNTRCTANNX_NMB) VALUES (#2, #2, 1)",
    "INSERT INTO CONTRACTITM (CNTRCTANNX_ID, USL_ID, CNTRCTITM_QTTY, CNTRCTITM_PRICE, MDPRSSET_ID) VALUES (#2, 1, 1, "
    "150, #1)",
    // The forms' own service groups: 1 hospital, 2 day hospital, 3
    // out-patient. Patient D's hospital course of group 1 in the registry;
    // her hospital course and patient C's day-hospital course with their
    // final diagnoses; twin Дарья's injury, first registered.
    "INSERT INTO REESTR (PRS_CD, OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, USL_ID_OSSID, TPP_CD, INSC_CD, PRSCS_CD, "
    "VISUSL_QTY, USLPR_PRICE, USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG, RGN_CD, RGNTP_CD, OSSIDACCTP_ID, "
    "PODR_ID, MDPRSSET_ID) VALUES (#4, 202403, @L, 1, 1, 1, 9, #23, 5, 100, 500, 1, 1, 5, '10.03.2024', '72', 1, 0, #5, "
    "#1)",
    "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, PODR_ID, "
    "LPU_ID) VALUES (#24, #4, 2, 1, '02.03.2024', '09.03.2024', 7, #5, @L)",
    "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (#24, 'I11', 1)",
    "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (#24, 'I11', 1)",
    "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, PODR_ID, "
    "LPU_ID) VALUES (#26, #3, 3, 1, '18.03.2024', '22.03.2024', 5, #5, @L)",
    "INSERT INTO PERSCURSDIAGNSBEG (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (#26, 'I11', 1)",
    "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (#26, 'I11', 1)",
    "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (#26, '18.03.2024')",
    "INSERT INTO PERSCURSDT (PRSCS_ID, PRSCSDT_DT) VALUES (#26, '19.03.2024')",
    "INSERT INTO VISITMED (VISMD_CD, PRS_CD, VIS_DT, MDPRSSET_ID, LPU_ID, PODR_ID, VISGL_CD) VALUES (#20, #6, "
    "'25.03.2024', #1, @L, #5, 1)",
    "INSERT INTO VISITUSL (VISUSL_ID, VISMD_CD, USL_CD, TPP_CD, VISUSL_CNT, VISUSL_QTY) VALUES (#20, #20, 1, 1, 1, 1)",
    "INSERT INTO VISITDS (VISDS_ID, VISUSL_ID, PRS_CD, DSUN_CD, DSTP_CD, DSCH_CD) VALUES (#20, #20, #6, 'S000', 1, 1)",
    // Patient C's day-hospital row is of his closed case; patient A's
    // out-patient row of a primary health care help type; patient A's sick
    // leave closed for his own disease.
    "UPDATE REESTR SET PRSSL_ID = #32 WHERE (OSSIDHDITM_ID = @L) AND (PRSCS_CD = #22)",
    "UPDATE REESTR SET MDHLPTP_ID = 11 WHERE (OSSIDHDITM_ID = @L) AND (VISMD_CD = #10)",
    "UPDATE HOSPSHEET SET HSPSH_CD_CAUSE_DSBLTY = '01' WHERE HSPSH_ID = #1",
    // Patient A's dentist's visit in the registry; twin Мария's hospital
    // course of her first days.
    "INSERT INTO REESTR (PRS_CD, OSSIDHD_ID, OSSIDHDITM_ID, OSSIDTP_CD, USL_ID_OSSID, TPP_CD, INSC_CD, VISMD_CD, "
    "VISUSL_QTY, USLPR_PRICE, USL_SM, PRSSL_CLOSED, MDHLPFRM_ID, PRFMD_ID, DT_BEG, VIS_DT, RGN_CD, RGNTP_CD, "
    "OSSIDACCTP_ID, PODR_ID, MDPRSSET_ID) VALUES (#1, 202403, @L, 1, 6, 1, 8, #19, 1, 100, 100, 1, 3, 5, '20.03.2024', "
    "'20.03.2024', '72', 1, 0, #5, #1)",
    "INSERT INTO PERSCURS (PRSCS_CD, PRS_CD, USL_ID, TPP_CD, PRSCS_DT_BEG, PRSCS_DT_END, PRSCS_DAY_CNT, PODR_ID, "
    "LPU_ID, PRSCSINPTP_ID) VALUES (#25, #5, 1, 1, '13.03.2024', '20.03.2024', 7, #5, @L, 3)",
    "INSERT INTO PERSCURSDIAGNSEND (PRSCS_ID, DSUN_CD, DSTP_ID) VALUES (#25, 'P070', 1)",
};

QStringList MonthOf(int lpu, int base, std::initializer_list<const char*> surnames) {
  static const QRegularExpression token(QStringLiteral("#(\\d+)|@([LABCD])"));
  const std::vector<const char*> names(surnames);
  QStringList out;
  for (const char* row : cMonth) {
    const QString sql = QString::fromUtf8(row);
    QString done;
    qsizetype at = 0;
    for (auto it = token.globalMatch(sql); it.hasNext();) {
      const auto m = it.next();
      done += sql.mid(at, m.capturedStart() - at);
      if (m.capturedLength(1)) done += QString::number(base + m.captured(1).toInt());
      else if (m.captured(2) == u"L") done += QString::number(lpu);
      else done += QString::fromUtf8(names[m.captured(2)[0].unicode() - 'A']);
      at = m.capturedEnd();
    }
    out << done + sql.mid(at);
  }
  return out;
}

QStringList SharedRows() {
  QStringList out;
  for (const char* row : cShared) out << QString::fromUtf8(row);
  return out;
}

// The variants of the month: P, every policy of the month with three more
// that a sound pick leaves aside; I, institution 6 mirroring the month; the
// empty one, the month's institutions and settings only.
enum TVariant { vBase, vP, vI, vEmpty, vCount };
const char* const cVariantName[] = {"month", "P", "I", "empty"};

QStringList VariantRows(int v) {
  QStringList sql = SharedRows() + MonthOf(5, 0, {"Иванов", "Ли", "Сидоров", "Петрова"});
  if (v == vEmpty) {
    QStringList kept;
    for (const QString& row : sql)
      if (row.startsWith(QLatin1String("INSERT INTO LPU (")) || row.startsWith(QLatin1String("INSERT INTO GLBVAR (")))
        kept << row;
    return kept;
  }
  if (v == vP) {
    // Of each policy of the month: an older one of another insurer, of the
    // same kind; one of the same day and kind with a lower key; one of the
    // same day of payment kind 2 with a higher key.
    const char* const more[] = {
        "PRSINS_ID + 300, PRS_CD, TPP_CD, IIF(INSC_CD = 8, 9, 8), PLCYTP_ID, 'B', '9' || PRSINS_POLICY_NMB, DATEADD(-1 YEAR TO "
        "PRSINS_DT_BEG)",
        "PRSINS_ID - 50, PRS_CD, TPP_CD, IIF(INSC_CD = 8, 9, 8), PLCYTP_ID, 'V', '8' || PRSINS_POLICY_NMB, PRSINS_DT_BEG",
        "PRSINS_ID + 500, PRS_CD, 2, IIF(INSC_CD = 8, 9, 8), PLCYTP_ID, 'G', '7' || PRSINS_POLICY_NMB, PRSINS_DT_BEG",
    };
    for (const char* m : more)
      sql << QStringLiteral("INSERT INTO PERSINS (PRSINS_ID, PRS_CD, TPP_CD, INSC_CD, PLCYTP_ID, PRSINS_POLICY_SER, "
                            "PRSINS_POLICY_NMB, PRSINS_DT_BEG) SELECT %1 FROM PERSINS WHERE PRSINS_ID BETWEEN 100 AND "
                            "199")
                 .arg(QLatin1String(m));
  }
  if (v == vI)
    sql << "INSERT INTO LPU (LPU_ID, LPU_CD, LPU_NAME, LPU_NAME_SH, LPU_ENABLED) VALUES (6, '000006', 'Больница 6', "
           "'Б-ца 6', 1)"
        << MonthOf(6, 1000, {"Кузнецов", "Ким", "Орлов", "Смирнова"});
  return sql;
}

// The databases of the variants, made once per program.
struct TSweepDbs {
  QString Path[vCount];
  std::unique_ptr<TIBDatabase> Db[vCount];
};
std::unique_ptr<TSweepDbs> gDbs;

// ---- the lists ------------------------------------------------------------------

struct TAllowed {
  int Row;
  const char* Reason;
  // The tables of one institution's own (cOwnInstitutionTables) the row
  // reads in full, every institution's rows, as its description says; a
  // row of the I list reads no other of them.
  std::vector<const char*> EveryInstitutionOf = {};
};

// The tables whose rows are an institution's own: its registry, its
// contracts (as the institution and as the customer) and their print forms.
const char* const cOwnInstitutionTables[] = {"REESTR", "CONTRACT", "CONTRACTPRINTFORM"};

// Rows whose output is meant to change on P: they list a patient once per
// policy.
const std::map<QString, std::vector<TAllowed>> cPolicyAllowed = {
    {"Brindle",
     {{27, "operation 59: the card has a row for each payment kind of the patient's policies, its latest"},
      {28, "operation 61: the card has a row for each payment kind of the patient's policies, its latest"},
      {29, "operation 61: the card has a row for each payment kind of the patient's policies, its latest"},
      {30, "operation 61: the card has a row for each payment kind of the patient's policies, its latest"},
      {32, "operation 60: the card has a row for each payment kind of the patient's policies, its latest"},
      {33, "operation 65: the card has a row for each payment kind of the patient's policies, its latest"},
      {39, "operation 68: the health passport has a row for each payment kind of the patient's policies, its latest"},
      {104, "operation 102 lists a patient once for each policy valid on the date"},
      {105, "operation 103 lists a patient once for each policy valid on his service end"},
      {158, "operation 139 lists a patient once for each policy valid on the date"},
      {162, "operation 130 lists the latest policy of each payment kind of the patient"},
      {168, "operation 106 lists a mother once for each child and each policy valid at her course's begin"}}},
    {"Vantrel", {}},
};

// Rows whose output is meant to change on I: they take no institution,
// so a second institution's patients, visits and cases count too.
const std::map<QString, std::vector<TAllowed>> cLpuAllowed = {
    {"Brindle",
     {
      {46, "operation 91: the appointment calendar names no institution"},
      {47, "operation 91: the appointment calendar names no institution"},
      {49, "operation 29: its description names no institution"},
      {50, "operation 30: its description names no institution"},
      {51, "operation 142: its description names no institution"},
      {59, "operation 108: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {60, "operation 109: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {61, "operation 112: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {62, "operation 113: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {63, "operation 114: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {64, "operation 114: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {65, "operation 115: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {66, "operation 116: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {67, "operation 117: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {68, "operation 110: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {69, "operation 111: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {70, "operation 122: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {71, "operation 118: its description names no institution"},
      {72, "operation 119: its description names no institution"},
      {83, "operation 33: its description names no institution"},
      {84, "operation 34: its description names no institution"},
      {86, "operation 36: its description names no institution"},
      {87, "operation 37: its description names no institution"},
      {88, "operation 27: its description names no institution"},
      {89, "operation 26: its description names no institution"},
      {90, "operation 32: its description names no institution"},
      {91, "operation 121: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {92, "emergency notices of every institution unless one is chosen"},
      {93, "emergency notices of every institution unless one is chosen"},
      {94, "emergency notices of every institution unless one is chosen"},
      {95, "emergency notices of every institution unless one is chosen"},
      {96, "operation 99: its description names no institution"},
      {97, "operation 143: its description names no institution"},
      {98, "operation 100: its description names no institution"},
      {99, "operation 144: its description names no institution"},
      {101, "operation 120: its description names no institution; the contracts read are its examination cases' own", {"CONTRACT"}},
      {104, "operation 102: its description names no institution"},
      {105, "operation 103: its description names no institution"},
      {109, "operation 50: its description names no institution"},
      {110, "operation 22: its description names no institution"},
      {111, "operation 23: its description names no institution"},
      {116, "operation 96: the influenza and respiratory disease counts of visits name no institution"},
      {117, "operation 97: the influenza and respiratory disease counts of visits name no institution"},
      {122, "operation 124: its description names no institution"},
      {126, "operation 46: its description names no institution"},
      {127, "operation 47: its description names no institution"},
      {128, "operation 51: its description names no institution"},
      {129, "operation 52: its description names no institution"},
      {130, "form 12 of the dispensary: no institution filter is applied"},
      {131, "operation 48: its description names no institution"},
      {141, "operation 134: its description names no institution"},
      {142, "operation 135: its description names no institution"},
      {143, "operation 38: its description names no institution"},
      {144, "operation 87: its description names no institution"},
      {145, "operation 88: its description names no institution"},
      {146, "operation 89: its description names no institution"},
      {147, "operation 82: its description names no institution"},
      {148, "operation 83: its description names no institution"},
      {149, "operation 84: its description names no institution"},
      {150, "operation 80: its description names no institution"},
      {151, "operation 85: its description names no institution"},
      {152, "operation 81: its description names no institution"},
      {153, "operation 86: its description names no institution"},
      {154, "operation 90: its description names no institution"},
      {155, "operation 136: its description names no institution"},
      {156, "operation 137: its description names no institution"},
      {157, "operation 138: its description names no institution"},
      {158, "operation 139: its description names no institution"},
      {159, "operation 129: its description names no institution"},
      {160, "operation 53: its description names no institution"},
      {161, "operation 54: its description names no institution"},
      {162, "operation 130: its description names no institution"},
      {163, "operation 107: its description names no institution"},
      {164, "operation 123: the list takes no parameters, so no institution"},
      {165, "operation 93: its description names no institution"},
      {166, "operation 94: its description names no institution"},
      {167, "operation 95: its description names no institution"},
      {168, "operation 106: its description names no institution"},
      {169, "operation 131: its description names no institution"},
      {170, "operation 145: its description names no institution"},
      {171, "operation 146: its parameters name no institution"},
      {172, "operation 148: the list takes no parameters, so no institution"},
      {173, "operation 147: its description names no institution"},
      {175, "operation 141: its description names no institution"},
      {178, "operation 154: its description names no institution"},
      {179, "operation 155: its description names no institution"},
      {180, "operation 156: its description names no institution"},
      {181, "operation 157: its description names no institution"},
     }},
    {"Vantrel",
     {
      {23, "persons by insurer on a date: a service start has no institution"},
      {16, "form 34: the emergency notices of every institution unless institutions are chosen"},
      {17, "form 9: the emergency notices of every institution unless institutions are chosen"},
      {18, "form 9: the emergency notices of every institution unless institutions are chosen"},
      {41, "operation 42: the out-patient service list of the registries applies no institution filter", {"REESTR"}},
      {44, "operation 49: its description names no institution"},
      {48, "operation 53: its description names no institution"},
     }},
};

// Rows whose month output holds no data, with the reason; a row that holds
// data must leave the list.
const std::map<QString, std::map<int, const char*>> cNoData = {
    {"Brindle", {{38, "slot 67 prints a template alone"}}},
    {"Vantrel", {}},
};

// ---- one run ----------------------------------------------------------------------

struct TRunOut {
  QStringList Lines;       // all the row gives
  QStringList Data;        // of them, the rows of its links and its page texts
  QStringList Statements;  // the statements it ran, when observed
};

// Today's date and clock times of a print: dropped.
QString DropPrintTimes(QString text) {
  static const QRegularExpression clock(QStringLiteral("\\b\\d{1,2}:\\d{2}(:\\d{2})?\\b"));
  text.replace(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("<сегодня>"));
  text.replace(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), QStringLiteral("<сегодня>"));
  return text.replace(clock, QStringLiteral("<время>"));
}

QString Cell(const QVariant& v) { return VarIsClear(v) ? QStringLiteral("NULL") : DropPrintTimes(VarToStr(v)); }

TReportPrm MonthPrm() {
  TReportPrm p;
  p.LPUId = 5;
  p.IsShowPrmDlg = true;
  p.IsShowColumnHeader = true;
  p.IsCloseAfterExecute = true;
  p.IsPrmDtChecked = true;
  p.DtBeg = DateToPrm(QDate(2024, 3, 1));
  p.DtEnd = DateToPrm(QDate(2024, 3, 31));
  p.Dt = DateToPrm(QDate(2024, 3, 31));
  p.DtRep = DateToPrm(QDate(2024, 3, 31));
  p.Year = 2024;
  p.OssidHdIdBeg = p.OssidHdIdEnd = 202403;
  p.PrsCd = 1;
  p.JobId = -1;
  p.UchCd = 1;
  p.PodrId = 5;
  p.PrsCrdNmb.Set(QStringLiteral("1"));
  p.PrsSlId.Set(30);
  p.CntrctId.Set(QVariant());
  p.VisMdId = 10;
  p.DSId = 1;
  p.TppId = 1;
  p.BloodTstDispGrntId = 1;
  p.MdExmTpId = 1;
  p.PrsAgeBeg = 0;
  p.PrsAgeEnd = 100;
  p.YearBith = 2024;
  p.RqstId = 1;
  p.PersCertifPayId = 1;
  p.PrsLstChronKnd = 0;
  // Filters off: every id list "-1" (all), and any contract kind.
  p.CntrctTpId = -1;
  const auto all = [](auto&... sets) { (sets.Set(QStringLiteral("-1")), ...); };
  all(p.CntrctTpIdSet, p.DataTpIdSet, p.DoctIdSet, p.GrpZdIdSet, p.InsCmpIdSet, p.IshdZabIdSet, p.JobIdSet,
      p.LPUIdSet, p.MdExmDirIdSet, p.MdExmTpIdSet, p.MdSpcIdSet, p.MedDirIdSet, p.NrsIdSet, p.PrsCharIdSet,
      p.PrsMethodAttachIdSet, p.PrvlgIdSet, p.RgnTpIdSet, p.RqstStatusIdSet, p.RsltObrIdSet, p.SpcOccurIdSet,
      p.TppIdSet, p.UserIdSet, p.UslGrpIdSet, p.UslIdSet, p.UslTpIdSet, p.VisGlIdSet, p.OssidAccTpIdSet, p.UchCdSet,
      p.OssidTpCdSet, p.DSChCdSet, p.PodrIdSet);
  return p;
}

// What a row's caller or dialog sets beyond the month's block: the
// direction sheet and the service group print the examination header, the
// first-diagnosis list takes every code, the conscript list the birth years
// of the month's men and the service groups of courses and visits, the
// district lists by address and place of work patient A's birth year and
// work place, the street list the town's.
const std::map<QString, std::map<int, std::function<void(TReportPrm&)>>> cCallerPrm = {
    {"Brindle",
     {{40, [](TReportPrm& p) { p.UslIdSet.Set(QStringLiteral("5")); }},
      {128,
       [](TReportPrm& p) {
         p.YearBithBeg = 1960;
         p.YearBithEnd = 2010;
         p.UslGrpIdSet.Set(QStringLiteral("1,3"));
       }},
      {157,
       [](TReportPrm& p) {
         p.DSUnCdBeg.Set(QStringLiteral("A00"));
         p.DSUnCdEnd.Set(QStringLiteral("Z99"));
       }}}},
    {"Vantrel",
     {{46, [](TReportPrm& p) { p.UslGrpId = 5; }},
      {55,
       [](TReportPrm& p) {
         p.RgnCd.Set(QStringLiteral("72"));
         p.KladrRaionCd.Set(QStringLiteral("000"));
         p.KladrCityCd.Set(QStringLiteral("001"));
         p.KladrNpCd.Set(QStringLiteral("000"));
       }},
      {61, [](TReportPrm& p) { p.YearBith = 1970; }},
      {62, [](TReportPrm& p) { p.JobId = 10; }}}},
};

TRunOut RunRow(const TSweepLibrary& lib, int row, int variant, bool observe) {
  TRunOut out;
  TReportPrm prm = MonthPrm();
  if (const auto lists = cCallerPrm.find(lib.Name); lists != cCallerPrm.end())
    if (const auto set = lists->second.find(row); set != lists->second.end()) set->second(prm);
  if (!lib.Template(row, prm)) {
    out.Lines << QStringLiteral("no template");
    return out;
  }
  TRepRecorder rec;
  std::vector<QStringList> pages;
  RepSetRecorder(&rec);
  const TRepShowHandler old = RepSetShowHandler([&pages](TfrxReport& report) {
    QStringList texts;
    for (const TRepPreparedPage& page : report.PreparedPages())
      for (const TRepPreparedObj& o : page.Objects) texts << o.PlainText();
    pages.push_back(texts);
  });
  MsgRecorder boxes;
  ErrorCatcher errors;
  // A dialog of its own that a row opens (the district dialog) is confirmed
  // with its OK button once; shown again, or without one, it is closed; each
  // is named.
  QStringList dialogs;
  QTimer guard;
  guard.setInterval(20);
  QObject::connect(&guard, &QTimer::timeout, [&dialogs] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      const QString name = QString::fromLatin1(d->metaObject()->className());
      auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOk"));
      if (ok && !dialogs.contains(name)) {
        dialogs << name;
        ok->click();
      } else {
        dialogs << name;
        d->reject();
      }
    }
  });
  guard.start();
  if (observe) TIBSQL::SetExecObserver([&out](const TIBSQL& q) { out.Statements << q.SQL(); });
  const bool result = lib.Run(&prm, gDbs->Db[variant]->Handle(), lib.Op(row));
  if (observe) TIBSQL::SetExecObserver({});
  guard.stop();
  RepSetShowHandler(old);
  RepSetRecorder(nullptr);
  out.Lines << QStringLiteral("result %1").arg(result);
  for (const QString& e : errors.Messages) out.Lines << QStringLiteral("error ") + DropPrintTimes(e);
  for (const auto& b : boxes.Boxes()) out.Lines << QStringLiteral("box ") + DropPrintTimes(b.Text);
  for (const QString& d : dialogs) out.Lines << QStringLiteral("dialog ") + d;
  for (const TRepRecordedLink& link : rec.Links) {
    out.Lines << QStringLiteral("link %1: %2").arg(link.UserName, link.Fields.join('|'));
    for (const QVariantList& r : link.Rows) {
      QStringList cells;
      for (const QVariant& v : r) cells << Cell(v);
      out.Lines << QStringLiteral("  ") + cells.join('|');
      out.Data << link.UserName + QStringLiteral(": ") + cells.join('|');
    }
  }
  for (const auto& [name, value] : rec.Variables) out.Lines << QStringLiteral("var %1=%2").arg(name, Cell(value));
  for (const QStringList& texts : pages) {
    out.Lines << QStringLiteral("page");
    out.Data << QStringLiteral("page");
    for (const QString& t : texts) {
      out.Lines << QStringLiteral("  ") + DropPrintTimes(t);
      out.Data << DropPrintTimes(t);
    }
  }
  return out;
}

// The first lines where two outputs differ.
QString FirstChanges(const QStringList& a, const QStringList& b) {
  QStringList out;
  for (qsizetype i = 0; i < std::max(a.size(), b.size()) && out.size() < 6; ++i)
    if (a.value(i) != b.value(i)) out << QStringLiteral("  %1: \"%2\" -> \"%3\"").arg(i).arg(a.value(i), b.value(i));
  return out.join('\n');
}

// ---- the tables a row reads ----------------------------------------------------

// Tables a report may read while the month leaves them empty (Empty), or
// while institution 6 has no row of them on I though they have an
// institution column (not Empty), with the reason. An entry whose table is
// not in the catalogue, or whose table now holds such rows, is stale.
struct TTableAllowed {
  const char* Table;
  bool Empty;
  const char* Reason;
};
const std::vector<TTableAllowed> cTableAllowed = {};


// The catalogue of the month's database (SweepCatalogue.h).
const TSweepCatalogue& Catalogue() {
  static const TSweepCatalogue cat = ReadSweepCatalogue(gDbs->Db[vBase].get());
  return cat;
}

QStringList TablesRead(const QStringList& statements) { return SweepTablesRead(Catalogue(), statements); }

// Whether a table holds a row on the month and, when it has institution
// columns, a row of institution 6 on I; read once a table.
struct TTableFacts {
  bool MonthRow = false;
  bool HasLpuCol = false;
  bool Lpu6Row = false;
};
const TTableFacts& Facts(const QString& table) {
  static std::map<QString, TTableFacts> cache;
  if (const auto it = cache.find(table); it != cache.end()) return it->second;
  TTableFacts f;
  f.MonthRow = !SweepRowsOn(gDbs->Db[vBase].get(), QStringLiteral("SELECT FIRST 1 1 FROM %1").arg(table)).empty();
  const QStringList cols = Catalogue().LpuCols.at(table);
  f.HasLpuCol = !cols.isEmpty();
  if (f.HasLpuCol) {
    QStringList conds;
    for (const QString& c : cols) conds << QStringLiteral("(%1 = 6)").arg(c);
    f.Lpu6Row = !SweepRowsOn(gDbs->Db[vI].get(),
                        QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2").arg(table, conds.join(QStringLiteral(" OR "))))
                     .empty();
  }
  return cache[table] = f;
}

const TTableAllowed* TableAllowed(const QString& table, bool empty) {
  for (const TTableAllowed& a : cTableAllowed)
    if (QLatin1String(a.Table) == table && a.Empty == empty) return &a;
  return nullptr;
}

// The tables read without the month's rows (or institution 6's on I) that
// no entry allows.
QStringList UnfedTables(const QStringList& tables) {
  QStringList out;
  for (const QString& t : tables) {
    const TTableFacts& f = Facts(t);
    if (!f.MonthRow && !TableAllowed(t, true)) out << t + QStringLiteral(" (no row on the month)");
    else if (f.MonthRow && f.HasLpuCol && !f.Lpu6Row && !TableAllowed(t, false))
      out << t + QStringLiteral(" (no row of institution 6 on I)");
  }
  return out;
}

// The entries of cTableAllowed that no longer hold.
QStringList StaleTableEntries() {
  QStringList out;
  for (const TTableAllowed& a : cTableAllowed) {
    const QString t = QString::fromLatin1(a.Table);
    if (!Catalogue().LpuCols.count(t)) {
      out << t + QStringLiteral(": no such table");
      continue;
    }
    const TTableFacts& f = Facts(t);
    if (a.Empty && f.MonthRow) out << t + QStringLiteral(": it holds a row on the month");
    if (!a.Empty && (!f.HasLpuCol || f.Lpu6Row)) out << t + QStringLiteral(": institution 6 has a row of it on I");
  }
  return out;
}

}  // namespace

std::vector<int> SweepRows() {
  std::vector<int> rows;
  for (int row = 0; SweepLibrary().Op(row) != -1; ++row) rows.push_back(row);
  return rows;
}

void ReportSweep::SetUpTestSuite() {
  SetReportDir(qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/Report/"));
  gDbs = std::make_unique<TSweepDbs>();
  for (int v = 0; v < vCount; ++v) {
    gDbs->Path[v] = DbTest::TempDir() + QStringLiteral("/sweep-%1.fdb").arg(QLatin1String(cVariantName[v]));
    QFile::remove(gDbs->Path[v]);
    ASSERT_TRUE(QFile::copy(DbTest::TemplatePath(), gDbs->Path[v]));
    QFile::setPermissions(gDbs->Path[v], QFile::ReadOwner | QFile::WriteOwner);
    gDbs->Db[v] = std::make_unique<TIBDatabase>();
    gDbs->Db[v]->SetDatabaseName(gDbs->Path[v]);
    gDbs->Db[v]->Params() = ConnectParams(QStringLiteral("SYSDBA"));
    gDbs->Db[v]->Open();
    ExecCommittedOn(gDbs->Db[v].get(), VariantRows(v));
  }
}

void ReportSweep::TearDownTestSuite() {
  if (!gDbs) return;
  for (int v = 0; v < vCount; ++v) {
    gDbs->Db[v].reset();
    QFile::remove(gDbs->Path[v]);
  }
  gDbs.reset();
  SetReportDir(QString());
}

std::string ReportSweep::RowName(const ::testing::TestParamInfo<int>& info) {
  return QStringLiteral("Row%1").arg(info.param, 3, 10, QLatin1Char('0')).toStdString();
}

TEST_P(ReportSweep, EveryLauncherRow) {
  ASSERT_TRUE(gDbs && gDbs->Db[vEmpty]) << "the month's databases were not made";
  const TSweepLibrary& lib = SweepLibrary();
  const int row = GetParam();
  const std::string name = lib.Name.toStdString() + " row " + std::to_string(row);
  TRunOut outs[vCount];
  for (int v = 0; v < vCount; ++v) outs[v] = RunRow(lib, row, v, v == vBase);
  if (qEnvironmentVariableIsSet("SWEEP_DUMP"))
    std::fprintf(stderr, "=== %d\n%s\n--- statements\n%s\n", row, qPrintable(outs[vBase].Lines.join('\n')),
                 qPrintable(outs[vBase].Statements.join('\n')));
  const auto allowed = [&](const std::map<QString, std::vector<TAllowed>>& lists) -> const TAllowed* {
    const auto it = lists.find(lib.Name);
    if (it == lists.end()) return nullptr;
    for (const TAllowed& a : it->second)
      if (a.Row == row) return &a;
    return nullptr;
  };
  // Fed: its rows and pages differ from those on the empty database.
  const bool fed = outs[vBase].Data != outs[vEmpty].Data;
  const auto noData = cNoData.find(lib.Name);
  if (noData != cNoData.end() && noData->second.count(row)) {
    EXPECT_FALSE(fed) << name << " is fed by the month: take it off the no-data list";
  } else {
    EXPECT_TRUE(fed) << name << ": the same rows and pages as on the empty database\n"
                     << outs[vBase].Lines.join('\n').left(600).toStdString();
  }
  // P and I: the same output unless listed; a listed row must change.
  for (const auto& [v, list] : {std::pair{vP, &cPolicyAllowed}, std::pair{vI, &cLpuAllowed}}) {
    const bool same = outs[v].Lines == outs[vBase].Lines;
    if (allowed(*list)) {
      EXPECT_FALSE(same) << name << " does not change on " << cVariantName[v] << ": take it off the list";
    } else {
      EXPECT_TRUE(same) << name << ", " << cVariantName[v] << ":\n"
                        << FirstChanges(outs[vBase].Lines, outs[v].Lines).toStdString();
    }
  }
  // Every table read holds the month's rows and, with an institution
  // column, institution 6's on I (an empty catalogue would pass them all).
  ASSERT_GT(Catalogue().LpuCols.size(), 200u) << "the catalogue's relations were not read";
  ASSERT_GT(Catalogue().Reads.size(), 20u) << "the catalogue's views, procedures and functions were not read";
  const QStringList tables = TablesRead(outs[vBase].Statements);
  if (qEnvironmentVariableIsSet("SWEEP_DUMP")) std::fprintf(stderr, "--- tables\n%s\n", qPrintable(tables.join(' ')));
  EXPECT_FALSE(outs[vBase].Statements.isEmpty() && fed) << name << " is fed, yet no statement of it was observed";
  const QStringList unfed = UnfedTables(tables);
  EXPECT_TRUE(unfed.isEmpty()) << name << " reads tables the month does not feed:\n  "
                               << unfed.join(QStringLiteral("\n  ")).toStdString();
  // No row on the I list reads an institution's own table (its registry,
  // contracts, their print forms) but those that name it as read in full.
  if (const TAllowed* a = allowed(cLpuAllowed)) {
    for (const char* own : cOwnInstitutionTables) {
      const bool read = tables.contains(QLatin1String(own));
      const bool named = std::any_of(a->EveryInstitutionOf.begin(), a->EveryInstitutionOf.end(),
                                     [own](const char* t) { return qstrcmp(t, own) == 0; });
      EXPECT_EQ(read, named) << name << (read ? " reads " : " reads no ") << own
                             << (read ? ", yet is on the institution list" : ", yet is listed so");
    }
  }
  if (row == SweepRows().front()) {
    const QStringList stale = StaleTableEntries();
    EXPECT_TRUE(stale.isEmpty()) << "stale table entries:\n  " << stale.join(QStringLiteral("\n  ")).toStdString();
  }
}
