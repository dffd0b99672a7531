/*
 * Supplies the data for running each reference-book import: SQL rows to commit first, a function
 * that produces the XML file and returns its path, and SQL to run once the file exists. Two feeds
 * write their XML by hand; the other three export it through the program's own data modules, so
 * their rows must be committed before the file function is called. A failed export is recorded by
 * EXPECT_TRUE, which does not stop the function, so a path is returned even then.
 */
#include "ImportFeeds.h"

#include "DMEPMRTp.h"
#include "DMLPU.h"
#include "DMObj.h"
#include "DMRefTmplMedExm.h"
#include "UslImport.h"
#include "VarUtils.h"

#include <QFile>
#include <gtest/gtest.h>

const std::vector<TImportCase>& ImportCases() {
  // The services and examination template cases share the lock kind cUslImport. The vector is
  // static because FileCommandRows() keeps pointers to its elements.
  static const std::vector<TImportCase> cases = {
      {"services", cUslImport, "TfrmRefUsl", "Загрузить данные", {},
       [](TDtMdObj*, const QString& dir) {
         QString attrs;
         // Names A and B would give the text A="0" B="0" with a space before each, so it can
         // directly follow the closing quote of USL_CD_EXT. The single arg() call fills both %1
         // places, giving the parent N and its nested child N1 the same zero attributes.
         for (const QString& n : UslImportNumberNames()) attrs += QStringLiteral(" %1=\"0\"").arg(n);
         QFile xml(dir + QStringLiteral("/Usl.xml"));
         xml.open(QIODevice::WriteOnly);
         xml.write(QStringLiteral("<USL><I USL_LEV=\"0\" USL_CD=\"N\" USL_NAME=\"Новая\" USL_CD_EXT=\"\"%1>"
                                  "<I USL_LEV=\"1\" USL_CD=\"N1\" USL_NAME=\"Первая\" USL_CD_EXT=\"\"%1/></I></USL>")
                       .arg(attrs)
                       .toUtf8());
         // The path is copied out before xml is destroyed; its destructor flushes and closes the
         // file, so the caller finds it complete.
         return xml.fileName();
       },
       {}},
      {"institutions", cLpuImport, "TfrmRefLPU", "Загрузить данные",
       {"UPDATE OR INSERT INTO REGION (RGN_CD, RGN_NAME, RGN_SOCR) VALUES ('72', 'Тюменская', 'обл') MATCHING (RGN_CD)",
        "INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME, LPU_NAME_SH) VALUES (900, '72', '000900', 'Девятисотая', 'Д')",
        "INSERT INTO LPU (LPU_ID, RGN_CD, LPU_CD, LPU_NAME, LPU_NAME_SH) VALUES (901, '72', '000901', 'Девятьсот первая', 'Д1')"},
       [](TDtMdObj* obj, const QString& dir) {
         const QString file = dir + QStringLiteral("/LPU.XML");
         TDtMdLPU dm(nullptr, obj);
         // The list is refreshed on the same dm that exports it, so this has to come first.
         // Institutions 900 and 901 are deleted only after the export, which leaves the import two
         // rows to add again.
         EXPECT_TRUE(dm.RefreshLpuList(VarNull(), VarNull(), false, QString())) << dm.LastError.toStdString();
         EXPECT_TRUE(dm.ExportToXml(file));
         return file;
       },
       {"DELETE FROM LPU WHERE LPU_ID IN (900, 901)"}},
      {"indicators", cEpmrIndImport, "TfrmEPMRInd", "Загрузить данные", {},
       [](TDtMdObj*, const QString& dir) {
         QFile xml(dir + QStringLiteral("/EPMRIND.XML"));
         xml.open(QIODevice::WriteOnly);
         // toUtf8() has to agree with the encoding named in the XML declaration, since the
         // indicator names are Cyrillic.
         xml.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><EPMRIndLst>"
                                  "<EPMRIndObj><EPMRIND_NAME>Рост</EPMRIND_NAME><EPMRINDTP_ID>1</EPMRINDTP_ID></EPMRIndObj>"
                                  "<EPMRIndObj><EPMRIND_NAME>Вес</EPMRIND_NAME><EPMRINDTP_ID>1</EPMRINDTP_ID></EPMRIndObj>"
                                  "</EPMRIndLst>")
                       .toUtf8());
         return xml.fileName();
       },
       {}},
      // Template 1 exported; the window imports into its current row, the first by name: the empty template 2.
      {"record template", cEpmrTpImport, "TfrmEPMRTp", "actEPMRTpImportXML",
       {"INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (1, 'Осмотр')",
        "INSERT INTO EPMRTP (EPMRTP_ID, EPMRTP_NAME) VALUES (2, 'Импорт')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) "
        "VALUES (500, 1, 0, 1, 'Жалобы')",
        "INSERT INTO EPMRTPITM (EPMRTPITM_ID, EPMRTP_ID, EPMRTPITM_LEV, EPMRTPITM_N_REC, EPMRTPITM_NAME) "
        "VALUES (501, 1, 0, 2, 'Анамнез')"},
       [](TDtMdObj* obj, const QString& dir) {
         const QString file = dir + QStringLiteral("/Tp.XML");
         QString error;
         // Template 1 is exported with its items 500 and 501. Nothing needs deleting afterwards,
         // as the import goes into another template that has no items.
         EXPECT_TRUE(TDtMdEPMRTp(nullptr, obj).ExportEPMRTpToXml(1, file, error)) << error.toStdString();
         return file;
       },
       {}},
      {"examination template", cUslImport, "TfrmRefTmplMedExm", "Импорт шаблона из файла XML",
       {"INSERT INTO OPERATION (OPER_ID, OPER_CD, OPER_NAME, OPER_DT_BEG) VALUES (1, 'A01.01.001', 'Сбор', '01.01.2012')",
        "INSERT INTO USL (USL_CD, USL_CDE, USL_NAME) VALUES (10, 'U10', 'Сбор анамнеза')",
        "INSERT INTO USLOPERATION (USLOPER_ID, USL_ID, OPER_ID, USLOPER_DT_BEG) VALUES (1, 10, 1, '01.01.2020')",
        "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (1, 'Первичный')",
        "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_REQ, TMPLMDEXM_IN_OSSID) "
        "VALUES (100, 1, 10, 1, 1, 0)"},
       [](TDtMdObj* obj, const QString& dir) {
         const QString file = dir + QStringLiteral("/Tmpl.XML");
         TDtMdRefTmplMedExm dm(nullptr, obj);
         // The export reads row 100, which ties examination type 1 to service 10. The statements
         // run afterwards delete the rows that carry USL_ID 10 before the service itself, while
         // the operation and the examination type stay for the import.
         EXPECT_TRUE(dm.ExportMedExmTpToXml(1, file)) << dm.LastError().toStdString();
         return file;
       },
       // The template emptied and its service gone: the import creates the service again.
       {"DELETE FROM TMPLMEDEXM", "DELETE FROM USLOPERATION", "DELETE FROM USL WHERE USL_CD = 10"}},
  };
  return cases;
}
