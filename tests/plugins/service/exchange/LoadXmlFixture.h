#pragma once
// The registry XML load's fixture: the block DBF load's books (institution
// 5 "000005" active, department 31, doctors 12345 and 22222 of speciality 76,
// services, operations, insurer 39001) with what the XML routes need more: a
// case service (SELR_CD 3), a day-hospital service, UET of an operation, a
// CSG, diagnoses and special case 2. Pairs are written as text into a
// temporary folder: L file "LM1.XML" naming H file "HM1".
#include "DMLoadXMLToFDB.h"
#include "LoadDbfFixture.h"
#include "RegXmlPairText.h"
#include "SqlRows.h"


class LoadXmlTest : public LoadDbfTest {
protected:
  void SetUp() override {
    LoadDbfTest::SetUp();
    FGlb->LpuCd = QStringLiteral("000005");
    ExecCommitted({
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (110, '3.1.1', '01.01.2020', 0, 3)",
        "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (120, '2.1.1', '01.01.2020', 0, 2)",
        "INSERT INTO OPERATIONUET (OPERUT_ID, OPER_ID, OPERUT_AGE_BEG, OPERUT_AGE_END, OPERUT_QTTY) VALUES (1, 7, 0, 120, 1.00)",
        "INSERT INTO CLINSTATGRP (CSG_ID, CSG_NMB, CSG_DT_BEG, USLGRP_ID) VALUES (40, 'st01.001', '01.01.2024', 1)",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (3, 'K021')",
        "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (4, 'K040')",
        "INSERT INTO SPCOCCURENCE (SPCOCCUR_ID, SPCOCCUR_CD, SPCOCCUR_DT_BEG, USLTP_ID) VALUES (2, '2', '01.01.2020', 1)",
        "INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME) VALUES (1, 'Мать')",
    });
  }

  // Writes the pair into the test's folder; gives the L file's path.
  QString WritePair(const QString& persons, const QString& zaps, const QString& fileName1 = QStringLiteral("HM1"),
                    const QString& hName = QStringLiteral("HM1.XML"), const QString& hRoot = QStringLiteral("ZL_LIST"),
                    const QString& schet = QStringLiteral("<SCHET><CODE_MO>000005</CODE_MO></SCHET>")) {
    return WriteRegXmlPair(FDir.path(), persons, zaps, fileName1, hName, hRoot, schet);
  }
  static void WriteText(const QString& path, const QString& text) { WriteRegXmlText(path, text); }

  // One load of the pair: the loader's result (L, then H) and its lines.
  bool LoadPair(const QString& lFile, QStringList& lines, QString* error = nullptr, QString* hFile = nullptr) {
    TDtMdLoadXMLToFDB loader(nullptr, DtMdObj());
    loader.SetMsgLst(&lines);
    loader.SetLFileName(lFile);
    const bool ok = loader.LoadLFile() && loader.LoadHFile();
    if (error) *error = loader.LastErrMsg;
    if (hFile) *hFile = loader.HFileName;
    loader.SetMsgLst(nullptr);  // the lines stay with the test
    return ok;
  }
};
