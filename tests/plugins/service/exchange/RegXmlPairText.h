#pragma once
// Registry XML pairs as text for the tests of the load: the elements of a
// person, a policy, a service, an "SL", a "Z_SL" and a "ZAP" (Иванов Иван
// Иванович born 1980-06-15, insurer 39001, service 1.1.1 in department
// F033 1001 / branch 01 / profile 97 by doctor 12345 of speciality 76), the
// pair's files, and the books such a pair needs beside an institution 5
// ("000005") with department 31.
#include "CodePage.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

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

inline void WriteRegXmlText(const QString& path, const QString& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.contains(QStringLiteral("windows-1251")) ? ToCp1251(text) : text.toUtf8());
}

// The pair in the folder: "LM1.XML" whose header names fileName1, and the
// H file hName with the account and the records; gives the L file's path.
inline QString WriteRegXmlPair(const QString& folder, const QString& persons, const QString& zaps,
                               const QString& fileName1 = QStringLiteral("HM1"), const QString& hName = QStringLiteral("HM1.XML"),
                               const QString& hRoot = QStringLiteral("ZL_LIST"),
                               const QString& schet = QStringLiteral("<SCHET><CODE_MO>000005</CODE_MO></SCHET>")) {
  const QDir dir(folder);
  const QString l = dir.filePath(QStringLiteral("LM1.XML"));
  WriteRegXmlText(l, QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><PERS_LIST><ZGLV><VERSION>3.2</VERSION>"
                                    "<FILENAME>LM1</FILENAME><FILENAME1>%1</FILENAME1></ZGLV>%2</PERS_LIST>")
                         .arg(fileName1, persons));
  WriteRegXmlText(dir.filePath(hName), QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><%1><ZGLV><VERSION>3.2"
                                                       "</VERSION><FILENAME>HM1</FILENAME></ZGLV>%2%3</%1>")
                                            .arg(hRoot, schet, zaps));
  return l;
}

// The books of such a pair beside institution 5 with department 31.
inline QStringList RegXmlPairBooksSql() {
  return {
      "UPDATE PODR SET PODR_ID_F033 = '1001', PODR_OTD_CD = '01' WHERE PODR_ID = 31",
      "INSERT INTO PODRPRFMED (PODR_ID, PRFMD_ID) VALUES (31, 97)",
      "INSERT INTO INSCOMP (INSC_CD, INSC_CDE, INSC_NAME) VALUES (1, '39001', 'СМО 1')",
      "INSERT INTO USL (USL_CD, USL_CD_EXT, USL_DT_BEG, USL_IS_TELE, SELR_CD) VALUES (100, '1.1.1', '01.01.2020', 0, 1)",
      "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, '12345', 'Петров', 'Петр')",
      "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME) VALUES (76, 76, 'Терапия')",
      "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 76)",
      "INSERT INTO DIAGNS (DS_ID, DSUN_CD) VALUES (1, 'J069')",
      "INSERT INTO RSLTOBR (RSLTOBR_ID) VALUES (101)",
      "INSERT INTO ISHODZAB (ISHDZAB_ID) VALUES (201)",
  };
}
