#pragma once
// An entity of a model class on its stored row: key (and parent) set, for the
// tests that load, edit and save it.
#include "UnModel.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TDtMdObj;

// An entity of class T on the row of key id (under parent when given).
template <class T>
std::function<std::unique_ptr<TObjModel>(TDtMdObj*)> StoredEntity(int id, const QVariant& parent = QVariant()) {
  return [id, parent](TDtMdObj* obj) {
    auto e = std::make_unique<T>(obj);
    e->SetId(id);
    if (parent.isValid()) e->SetParentId(parent);
    return std::unique_ptr<TObjModel>(std::move(e));
  };
}

// The stored rows of the entity tests (patient 100 and user 1 given): an oncology case's service
// 50 with its medicine 60 and injection 70 (schemes sh001, sh002, medicines 1 and 2), the
// patient's name record 80, operation 1, and visit 85 with service 90 and its operation row 91.
inline QStringList StoredEntityRows() {
  return {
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
  };
}
