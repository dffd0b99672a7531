#pragma once
// The registry XML load's fixture: the block DBF load's books (institution
// 5 "000005" active, department 31, doctors 12345 and 22222 of speciality 76,
// services, operations, insurer 39001) with what the XML routes need more: a
// case service (SELR_CD 3), a day-hospital service, UET of an operation, a
// CSG, diagnoses and special case 2. Pairs are written as text into a
// temporary folder: L file "LM1.XML" naming H file "HM1".
#include "CodePage.h"
#include "DMLoadXMLToFDB.h"
#include "LoadDbfFixture.h"
#include "SqlRows.h"

#include <QFile>

// "<NAME>text</NAME>" for each pair.
inline QString XmlEls(std::initializer_list<std::pair<const char*, QString>> els) {
  QString s;
  for (const auto& [name, text] : els) s += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), text);
  return s;
}

// A person of the L file: Иванов Иван Иванович, 1980-06-15, male.
inline QString XmlPers(const QString& idPac, const QString& extra = QString()) {
  return QStringLiteral("<PERS><ID_PAC>%1</ID_PAC><FAM>Иванов</FAM><IM>Иван</IM><OT>Иванович</OT><W>1</W>"
                        "<DR>1980-06-15</DR>%2</PERS>")
      .arg(idPac, extra);
}

// A "PACIENT" with policy 1234567890 of insurer 39001.
inline QString XmlPacient(const QString& idPac, const QString& extra = QString()) {
  return QStringLiteral("<PACIENT><ID_PAC>%1</ID_PAC><VPOLIS>3</VPOLIS><NPOLIS>1234567890</NPOLIS><SMO>39001</SMO>%2</PACIENT>")
      .arg(idPac, extra);
}

// A "USL": service 1.1.1 on the date.
inline QString XmlUsl(const QString& idServ, const QString& date, const QString& extra = QString()) {
  return QStringLiteral("<USL><IDSERV>%1</IDSERV><DATE_IN>%2</DATE_IN><DATE_OUT>%2</DATE_OUT><DS>J06.9</DS>"
                        "<CODE_USL>1.1.1</CODE_USL><KOL_USL>1</KOL_USL>%3</USL>")
      .arg(idServ, date, extra);
}

// An "SL" of department 31 (F033 1001, branch 01, profile 97) by doctor 12345.
inline QString XmlSl(const QString& body, const QString& extra = QString()) {
  return QStringLiteral("<SL><SL_ID>1</SL_ID><LPU_1>1001</LPU_1><PODR>01</PODR><PROFIL>97</PROFIL><NHISTORY>И-1</NHISTORY>"
                        "<DATE_1>2024-03-01</DATE_1><DATE_2>2024-03-03</DATE_2><DS1>J06.9</DS1><PRVS>76</PRVS>"
                        "<IDDOKT>000000000012345</IDDOKT>%1%2</SL>")
      .arg(extra, body);
}

// A "Z_SL" of the kind of care with its "SL" elements.
inline QString XmlZSl(int idCase, int uslOk, const QString& sls, const QString& extra = QString()) {
  return QStringLiteral("<Z_SL><IDCASE>%1</IDCASE><USL_OK>%2</USL_OK><FOR_POM>3</FOR_POM><DATE_Z_1>2024-03-01</DATE_Z_1>"
                        "<DATE_Z_2>2024-03-03</DATE_Z_2><RSLT>101</RSLT><ISHOD>201</ISHOD>%3%4</Z_SL>")
      .arg(idCase)
      .arg(uslOk)
      .arg(extra, sls);
}

// A visit "ZAP" of the person (outpatient, service 1.1.1 on 2024-03-01).
inline QString XmlZap(int n, const QString& idPac, const QString& zsl = QString()) {
  const QString z = zsl.isEmpty() ? XmlZSl(n, 3, XmlSl(XmlUsl(QStringLiteral("1"), QStringLiteral("2024-03-01")))) : zsl;
  return QStringLiteral("<ZAP><N_ZAP>%1</N_ZAP>%2%3</ZAP>").arg(n).arg(XmlPacient(idPac), z);
}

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

  // Writes the pair: L with the persons (FILENAME1 of the header), H with
  // the records; gives the L file's path.
  QString WritePair(const QString& persons, const QString& zaps, const QString& fileName1 = QStringLiteral("HM1"),
                    const QString& hName = QStringLiteral("HM1.XML"), const QString& hRoot = QStringLiteral("ZL_LIST"),
                    const QString& schet = QStringLiteral("<SCHET><CODE_MO>000005</CODE_MO></SCHET>")) {
    const QString l = FDir.filePath(QStringLiteral("LM1.XML"));
    WriteText(l, QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><PERS_LIST><ZGLV><VERSION>3.2</VERSION>"
                                "<FILENAME>LM1</FILENAME><FILENAME1>%1</FILENAME1></ZGLV>%2</PERS_LIST>")
                     .arg(fileName1, persons));
    WriteText(FDir.filePath(hName), QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><%1><ZGLV><VERSION>3.2"
                                                   "</VERSION><FILENAME>HM1</FILENAME></ZGLV>%2%3</%1>")
                                        .arg(hRoot, schet, zaps));
    return l;
  }
  static void WriteText(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.contains(QStringLiteral("windows-1251")) ? ToCp1251(text) : text.toUtf8());
  }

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
