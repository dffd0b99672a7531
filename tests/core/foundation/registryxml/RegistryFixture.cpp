/*
 * Builds rows of test data, has TDtMdXML write them as a pair of XML files, and reads those files
 * back through libxml2 for XPath queries and schema checks. A row is a map from column name to
 * value whose BLOCK_CD tells its kind, and rows belong together through shared IDCASE, SL_ID,
 * IDSERV and ONKUSL_ID values. FullCase and SmallCase make the rows, FillRecDataSet loads them
 * into a client data set, and WritePair runs the writer and opens its output as TXmlDoc objects.
 * AppendBlockRows takes the same rows into a DBF table instead.
 */
#include "RegistryFixture.h"

#include "DbfTable.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <nlohmann/json.hpp>

namespace {

// The map sorts by key, so the order of the pairs in a call is lost, and a name given twice keeps
// its later value. Text literals become strings through QVariant's UTF-8 conversion, so the
// Cyrillic ones need this source saved as UTF-8.
QVariantMap Row(std::initializer_list<std::pair<const char*, QVariant>> values) {
  QVariantMap m;
  for (const auto& [k, v] : values) m.insert(QString::fromLatin1(k), v);
  return m;
}

// Goes into every Z row and also into FullCase's S row, so a change here alters both; SmallCase's
// S row does without these columns.
QVariantMap PatientColumns() {
  return Row({{"FAM", "ИВАНОВ"}, {"IM", "ИВАН"}, {"OT", "ИВАНОВИЧ"}, {"W", 1}, {"DR", QDate(1980, 5, 17)},
              {"DOST", ""}, {"ID_PAC", "PAC-1"}, {"SNILS", "123-456-789 01"}, {"DOCTYPE", "14"},
              {"DOCSER", "05 03"}, {"DOCNUM", "123456"}, {"DOCDATE", QDate(2005, 6, 1)}, {"DOCORG", "УВД"},
              {"MR", "Г. ВЛАДИВОСТОК"}, {"CN", "643"}});
}

// On a shared key the value from b wins. The first map is taken by value, so a caller can merge
// the same base several times, as FullCase does with its service columns.
QVariantMap Merge(QVariantMap a, const QVariantMap& b) {
  for (auto it = b.begin(); it != b.end(); ++it) a.insert(it.key(), it.value());
  return a;
}

// Only IDCASE varies; an S row joins this case by carrying the same number. KD 9 agrees with the
// stay from 1 to 10 March.
QVariantMap ZRow(int idcase) {
  return Merge(PatientColumns(),
               Row({{"BLOCK_CD", "Z"}, {"CODE_MO", "250101"}, {"YEAR", 2024}, {"MONTH", 3}, {"NSCHET", "12"},
                    {"DSCHET", QDate(2024, 3, 31)}, {"PLAT", "25001"}, {"DISP", "ДВ1"}, {"TEL", "9001234567"},
                    {"PR_NOV", 0}, {"VPOLIS", 3}, {"NPOLIS", "2550000000000001"}, {"SMO", "25016"},
                    {"SMO_OGRN", "1027739008440"}, {"SMO_OK", "05000"}, {"INV", 0}, {"NOVOR", "0"},
                    {"SOC", "000"}, {"NEXT_D", 4}, {"MO_PR", "250101"}, {"VZ", "1"}, {"IDCASE", idcase},
                    {"USL_OK", 1}, {"VIDPOM", 31}, {"FOR_POM", 3}, {"NPR_MO", "250102"},
                    {"NPR_DATE", QDate(2024, 2, 28)}, {"NPR_NUM", "N-5"},
                    {"DATE_1", QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
                    {"DATE_2", QDateTime(QDate(2024, 3, 10), QTime(0, 0))}, {"RSLT", 101}, {"ISHOD", 101},
                    {"VBR", 1}, {"P_OTK", 0}, {"RSLT_D", 1}, {"OS_SLUCH", "1, 2"}, {"IDSP", 33}, {"KD", 9},
                    {"SUMV", 999.99}}));
}

}  // namespace

// One case with a row of every block kind used here, in the order Z, S, U, I, U, D, D, N, O, L, J.
// All rows after Z share SL_ID "SL-1"; changing it in one row would detach that row from the rest.
TRows FullCase() {
  const QDateTime d1(QDate(2024, 3, 1), QTime(0, 0)), d2(QDate(2024, 3, 10), QTime(0, 0));
  TRows rows;
  rows.push_back(ZRow(1));
  // Several columns pack a list into one string: CRIT is split by commas, DS2_N and B_DIAG by
  // slashes. DS2 is ",J45.0,,", one code among empty items, so a reader of the list meets blanks
  // on both sides.
  rows.push_back(Merge(
      PatientColumns(),
      Row({{"BLOCK_CD", "S"}, {"IDCASE", 1}, {"SL_ID", "SL-1"}, {"VID_HMP", "14.00.001"}, {"METOD_HMP", "100"},
           {"LPU_1", "25010101"}, {"PODR", "101"}, {"PROFIL", 97}, {"PROFIL_K", 29}, {"DET", 0},
           {"TAL_D", QDate(2024, 2, 20)}, {"TAL_NUM", "T-1"}, {"TAL_P", QDate(2024, 3, 1)}, {"P_CEL", "1.3"},
           {"MOP", "1"}, {"NHISTORY", "H-77"}, {"P_PER", 1}, {"DATE_1", d1}, {"DATE_2", d2}, {"KD", 9},
           {"WEI", 70.25}, {"DS1", "C34.1"}, {"DS1_PR", 1}, {"DS2", ",J45.0,,"}, {"DS3", ""}, {"C_ZAB", 1},
           {"DS_ONK", 0}, {"PR_D_N", 1}, {"DS2_N", "J45.0/1/2"}, {"DN", 2}, {"ONK_SL", 1}, {"PRVS", 76},
           {"IDDOKT", "250101 00001234"}, {"ED_COL", 1}, {"TARIF", 25000.5}, {"SUM_M", 25000.5},
           {"TELEMED", 1}, {"OS_T002", "3, 4"}, {"N_KSG", "st19.001"}, {"VER_KSG", 2024}, {"KOEF_Z", 1.5},
           {"KOEF_UP", 1}, {"BZTSZ", 24000}, {"KOEF_D", 1}, {"KOEF_U", 1}, {"CRIT", "sh001, sh002"},
           {"SL_K", 1}, {"IT_SL", 1.1}, {"SL_KOEF", "1/1.1"}, {"PR_PR", "1"}, {"KOEF_PR", 0.5},
           {"CONS", "1/15.02.2024"}, {"DS1_T", 0}, {"STAD", 5}, {"ONK_T", 10}, {"ONK_N", 20}, {"ONK_M", 30},
           {"SOD", 2.5}, {"K_FR", 5}, {"HEI", 175}, {"BSA", 1.85}, {"B_DIAG", "15.02.2024/1/3/4/1"}})));
  // Common to both U rows; their identifiers, codes and amounts are merged in separately.
  const QVariantMap service = Row({{"SL_ID", "SL-1"}, {"LPU_1", "25010101"}, {"PODR", "101"}, {"PROFIL", 97},
                                   {"DET", 0}, {"DATE_IN", d1}, {"DATE_OUT", d2}, {"DS1", "C34.1"}, {"P_OTK", 0},
                                   {"PRVS", 76}, {"IDDOKT", "250101 00001234"}});
  // This row comes before U-2 yet has REC_NMB 2 where U-2 has 1, so row order and REC_NMB order
  // differ.
  rows.push_back(Merge(service, Row({{"BLOCK_CD", "U"}, {"IDSERV", "U-1"}, {"REC_NMB", 2},
                                     {"VID_VME", "A16.09.009"}, {"CODE_USL", "st19.001"}, {"KOL_USL", 1},
                                     {"TARIF", 25000.5}, {"SUMV", 25000.5},
                                     {"MR_USL_N", "1/76/250101 00001234"}, {"KOL_UET", 2.345},
                                     {"TOOTHNMB", 11}, {"NPL_CF", 0.75}, {"BIOPSY", 1},
                                     {"OPERCDSET", "A16.09.009, A16.09.010"}})));
  // Tied to the service above by IDSERV "U-1" as well as by SL_ID.
  rows.push_back(Row({{"BLOCK_CD", "I"}, {"SL_ID", "SL-1"}, {"IDSERV", "U-1"},
                      {"DATE_MED", QDateTime(QDate(2024, 3, 5), QTime(0, 0))}, {"CODEMEDDEV", 123456},
                      {"NUMBER_SER", "SN-1/2"}}));
  // The sparse counterpart of U-1: an empty VID_VME, zero TARIF and SUMV, and no MR_USL_N,
  // TOOTHNMB, NPL_CF, BIOPSY or OPERCDSET at all.
  rows.push_back(Merge(service, Row({{"BLOCK_CD", "U"}, {"IDSERV", "U-2"}, {"REC_NMB", 1}, {"VID_VME", ""},
                                     {"CODE_USL", "B01.001"}, {"KOL_USL", 1}, {"TARIF", 0}, {"SUMV", 0},
                                     {"KOL_UET", 0.005}})));
  rows.push_back(Row({{"BLOCK_CD", "D"}, {"SL_ID", "SL-1"}, {"DATA_INJ", QDateTime(QDate(2024, 3, 2), QTime(0, 0))},
                      {"CODE_SH", "gemc"}, {"REGNUM", "123456"}, {"ED_IZM", "mg"}, {"DOSE_INJ", 1.5},
                      {"METHOD_INJ", "1"}, {"COL_INJ", 2}}));
  // Same CODE_SH as the D row before it, a day later, with the remaining columns left out.
  // FillRecDataSet sets only the columns a row has, so these stay as Append left them.
  rows.push_back(Row({{"BLOCK_CD", "D"}, {"SL_ID", "SL-1"}, {"DATA_INJ", QDateTime(QDate(2024, 3, 3), QTime(0, 0))},
                      {"CODE_SH", "gemc"}}));
  rows.push_back(Row({{"BLOCK_CD", "N"}, {"SL_ID", "SL-1"}, {"NAPR_DATE", QDate(2024, 3, 3)}, {"NAPR_MO", "250103"},
                      {"NAPR_V", 3}, {"NAZ_V", 1}, {"NAPR_USL", "A06.09.005"}, {"NAZ_R", 3}, {"NAZ_IDDOKT", 76},
                      {"NAPR_NUM", "NP-1"}}));
  // ONKUSL_ID 1 is the key by which the L and J rows below refer to this one.
  rows.push_back(Row({{"BLOCK_CD", "O"}, {"SL_ID", "SL-1"}, {"ONKUSL_ID", 1}, {"USL_TIP", 2}, {"LEK_TIP_L", 1},
                      {"LEK_TIP_V", 2}}));
  rows.push_back(Row({{"BLOCK_CD", "L"}, {"SL_ID", "SL-1"}, {"ONKUSL_ID", 1}, {"REGNUM", "654321"},
                      {"REGNUM_DOP", ""}, {"CODE_SH", "sh9001"}}));
  // Matches the L row by REGNUM "654321" besides ONKUSL_ID. The amounts agree with each other:
  // KV_INJ 1.25 times S_INJ 10.12 gives SV_INJ 12.65.
  rows.push_back(Row({{"BLOCK_CD", "J"}, {"SL_ID", "SL-1"}, {"ONKUSL_ID", 1}, {"REGNUM", "654321"},
                      {"DATE_INJ", QDate(2024, 3, 4)}, {"KV_INJ", 1.25}, {"KIZ_INJ", 1.25}, {"S_INJ", 10.12},
                      {"SV_INJ", 12.65}, {"SIZ_INJ", 12.65}, {"RED_INJ", 0}}));
  return rows;
}

// A minimal case of three rows, Z, S and U. The identifiers derive from idcase, 7 giving "SL-7"
// and "U-7", so cases with different numbers can be joined into one row list without clashing.
// Patients differ only in fam and idPac; the other personal columns are the same for all.
TRows SmallCase(int idcase, const QString& fam, const QString& idPac) {
  const QDateTime d1(QDate(2024, 3, 4), QTime(0, 0));
  QVariantMap z = ZRow(idcase);
  z["FAM"] = fam;
  z["ID_PAC"] = idPac;
  z["USL_OK"] = 3;
  const QString sl = QStringLiteral("SL-%1").arg(idcase);
  QVariantMap s = Row({{"BLOCK_CD", "S"}, {"IDCASE", idcase}, {"SL_ID", sl}, {"LPU_1", "25010101"}, {"PROFIL", 97},
                       {"DET", 0}, {"P_CEL", "1.0"}, {"NHISTORY", "H"}, {"DATE_1", d1}, {"DATE_2", d1},
                       {"DS1", "J06.9"}, {"PRVS", 76}, {"IDDOKT", "D1"}, {"ED_COL", 1}, {"TARIF", 100},
                       {"SUM_M", 100.25}, {"DS_ONK", 0}});
  QVariantMap u = Row({{"BLOCK_CD", "U"}, {"SL_ID", sl}, {"IDSERV", QStringLiteral("U-%1").arg(idcase)},
                       {"REC_NMB", 1}, {"LPU_1", "25010101"}, {"PROFIL", 97}, {"DET", 0}, {"DATE_IN", d1},
                       {"DATE_OUT", d1}, {"DS1", "J06.9"}, {"CODE_USL", "B01.001"}, {"KOL_USL", 1},
                       {"TARIF", 100}, {"SUMV", 100.25}, {"PRVS", 76}, {"IDDOKT", "D1"}});
  return {z, s, u};
}

// ASSERT_TRUE needs a void function and returns from this one only: after a failure the test is
// marked failed, but the caller carries on with a data set that got no rows.
void FillRecDataSet(TDtMdXML& xml, TClientDataSet& ds, const TRows& rows) {
  ASSERT_TRUE(xml.CreateRecDataSet(&ds)) << xml.LastError().toStdString();
  for (const QVariantMap& row : rows) {
    ds.Append();
    for (auto it = row.begin(); it != row.end(); ++it) ds.FieldByName(it.key())->SetValue(it.value());
    ds.Post();
  }
}

// Doc stays null when the file can't be read or isn't well-formed XML; the constructor reports
// nothing itself, and the methods below check for it. XML_PARSE_NONET keeps the parser from
// fetching anything over the network.
TXmlDoc::TXmlDoc(const QString& path) {
  Doc = xmlReadFile(QFile::encodeName(path).constData(), nullptr, XML_PARSE_NONET);
}

TXmlDoc::~TXmlDoc() {
  if (Doc) xmlFreeDoc(Doc);
}

// Gives the text of each matched node, including that of its descendants. The list is empty alike
// for no match, an unparsed document, a malformed expression and an expression that yields no node
// set: "count(//SL)" returns a number and so gives nothing here.
QStringList TXmlDoc::Texts(const char* xpath) const {
  QStringList out;
  if (!Doc) return out;
  xmlXPathContextPtr ctx = xmlXPathNewContext(Doc);
  xmlXPathObjectPtr res = xmlXPathEvalExpression(BAD_CAST xpath, ctx);
  if (res && res->nodesetval)
    for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
      // libxml2 allocates this copy for the caller, so it has to be freed once the QString has
      // been made from it.
      xmlChar* t = xmlNodeGetContent(res->nodesetval->nodeTab[i]);
      out << QString::fromUtf8(reinterpret_cast<const char*>(t));
      xmlFree(t);
    }
  xmlXPathFreeObject(res);
  xmlXPathFreeContext(ctx);
  return out;
}

// Counts matched nodes, those with empty text included. Zero can also mean that the document
// didn't parse, so a test for absence needs proof that it did.
int TXmlDoc::Count(const char* xpath) const { return int(Texts(xpath).size()); }

namespace {
// Has the printf-like signature libxml2 expects of its handlers; ctx is the QString that Validate
// registers. It appends, so that all messages of a run are kept, each cut to 1023 bytes by the
// buffer.
void CollectError(void* ctx, const char* fmt, ...) {
  char buf[1024];
  va_list args;
  va_start(args, fmt);
  vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  *static_cast<QString*>(ctx) += QString::fromUtf8(buf);
}
}  // namespace

// An empty result means valid; otherwise the text says what went wrong. Warnings go into the same
// string as errors, so a warning alone also makes the result non-empty.
QString TXmlDoc::Validate(const char* xsdName) const {
  if (!Doc) return QStringLiteral("not parsed");
  QString errors;
  const QByteArray xsd = QFile::encodeName(QDir(XsdDir()).filePath(QString::fromLatin1(xsdName)));
  xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(xsd.constData());
  // Set before parsing, since the messages about a faulty or missing schema come during
  // xmlSchemaParse.
  xmlSchemaSetParserErrors(pctx, CollectError, CollectError, &errors);
  xmlSchemaPtr schema = xmlSchemaParse(pctx);
  xmlSchemaFreeParserCtxt(pctx);
  if (!schema) return QStringLiteral("schema not parsed: ") + errors;
  xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidErrors(vctx, CollectError, CollectError, &errors);
  const int rc = xmlSchemaValidateDoc(vctx, Doc);
  xmlSchemaFreeValidCtxt(vctx);
  xmlSchemaFree(schema);
  // A failure without any message would otherwise return an empty string and pass for valid.
  if (rc != 0 && errors.isEmpty()) errors = QStringLiteral("invalid");
  return errors;
}

// Any kind but 0, 4, 5 and 8 gets the last name, so the result is never null and can go straight
// to Validate.
const char* HXsd(int kind) {
  switch (kind) {
    case 0: return "ZL_LIST_0.xsd";
    case 4: return "ZL_LIST_4.xsd";
    case 5: return "ZL_LIST_5.xsd";
    case 8: return "ZL_LIST_8.xsd";
    default: return "ZL_LIST_none.xsd";
  }
}

// Read from the environment at each call. With the variable unset the path begins at the root,
// "/core/foundation/...", instead of in the source tree.
QString XsdDir() { return qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/core/foundation/registryxml/xsd"); }

QString GoldenDir() {
  return qEnvironmentVariable("CORVINA_SOURCE_DIR") + QStringLiteral("/tests/core/foundation/registryxml/golden");
}

// Returns the texts that aren't syntactically valid JSON. An empty element is reported, while a
// bare number such as 12 is accepted. An unparsed document or one without these elements gives an
// empty list too.
QStringList BadJson(const TXmlDoc& doc) {
  QStringList bad;
  for (const QString& t : doc.Texts("//COMENTSL | //COMENTU | //COMENTP"))
    if (!nlohmann::json::accept(t.toStdString())) bad << t;
  return bad;
}

namespace {
// A file that can't be opened looks the same as an empty one.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Uses a new writer for each call, so nothing carries over between pairs.
std::unique_ptr<TWrittenPair> WritePair(const TRows& rows, const TWriteOptions& options) {
  TDtMdXML xml;
  return WritePair(xml, rows, options);
}

// For tests that set up the writer beforehand or look at it afterwards. Kind, GUID and zero
// handling are set from options on every call, replacing what the caller had set on xml.
std::unique_ptr<TWrittenPair> WritePair(TDtMdXML& xml, const TRows& rows, const TWriteOptions& options) {
  auto out = std::make_unique<TWrittenPair>();
  TClientDataSet ds;
  FillRecDataSet(xml, ds, rows);
  out->FileH = out->Dir.filePath(QStringLiteral("HM250101S25016_24031.XML"));
  out->FileL = out->Dir.filePath(QStringLiteral("LM250101S25016_24031.XML"));
  xml.SetRunFlag(true);
  xml.SetReestrKind(qint16(options.Kind));
  xml.SetGenGuidIds(options.GenGuids);
  xml.SetZeroAsEmpty(options.ZeroAsEmpty);
  out->Ok = xml.WriteXmlFiles(&ds, out->FileH, out->FileL, options.Total, options.AccDate);
  out->Error = xml.LastError();
  // When writing fails, H and L stay null and the byte arrays empty, so Ok must be checked before
  // H or L is used. Error is filled in either case.
  if (out->Ok) {
    out->BytesH = ReadBytes(out->FileH);
    out->BytesL = ReadBytes(out->FileL);
    out->H = std::make_unique<TXmlDoc>(out->FileH);
    out->L = std::make_unique<TXmlDoc>(out->FileL);
  }
  return out;
}

// Takes rows of every block kind into the one table and skips the columns the table doesn't have,
// so the table's own field list decides what is kept.
void AppendBlockRows(TDbfTable& t, const TRows& rows, bool dropKolUet) {
  for (const QVariantMap& row : rows) {
    const int r = t.Append();
    for (auto it = row.begin(); it != row.end(); ++it) {
      const int f = t.FieldIndex(it.key());
      if (f < 0) continue;
      QVariant v = it.value();
      // Reduces a date with time to its date: DATE_IN of 1 March 2024 00:00 becomes 1 March 2024.
      // Values that are already a QDate pass unchanged.
      if (v.metaType().id() == QMetaType::QDateTime) v = v.toDateTime().date();
      // The field is still written, but with a null variant in place of its number, such as the
      // 2.345 of service U-1.
      if (dropKolUet && it.key() == QLatin1String("KOL_UET")) v = QVariant();
      t.SetValue(r, f, v);
    }
  }
}
