/*
 * Loads the work-environment trees and the professions from XML files, updating rows that are
 * found and inserting the others. A public load resets the counters, opens the document through
 * OpenRoot and walks its REC elements; TXmlRec reads and checks the attributes, while Value and
 * Exec send bound statements through Run. Errors below travel up as exceptions, end the walk and
 * become LastError. Lookups see the rows written earlier in the same load, so the order of
 * elements in a file matters.
 */
#include "DMInitDB.h"

#include <QApplication>
#include <limits>
#include <optional>

#include <libxml/tree.h>

#include "AppHandlers.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "VarUtils.h"
#include "WaitCursor.h"

namespace {
// The attributes of one element of a file, read with the element's place
// in the file for the messages.
class TXmlRec {
public:
  // The file name is held by reference and has to outlive the record; the loaders pass the member
  // FFileName. The place is copied, since it is built as a temporary.
  TXmlRec(TXmlNode* node, const QString& fileName, const QString& where)
      : FNode(node), FFileName(fileName), FWhere(where) {}

  std::optional<QString> Attr(const char* name) const {
    // libxml2 returns an allocated copy, or null for an absent attribute. The copy is converted
    // before it is freed. An attribute present but empty gives an empty text, not nullopt, and the
    // readers below tell the two apart.
    xmlChar* v = xmlGetProp(FNode, reinterpret_cast<const xmlChar*>(name));
    if (!v) return std::nullopt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return text;
  }
  // A required text, blank counting as missing.
  QString Text(const char* name) const {
    // Trimming serves the check only: the text is returned with its surrounding blanks, and
    // callers trim where they need to.
    const std::optional<QString> v = Attr(name);
    if (!v || v->trimmed().isEmpty()) Fail(QStringLiteral("нет атрибута %1").arg(QLatin1String(name)));
    return *v;
  }
  // An optional text: Null when absent or blank.
  QVariant TextOrNull(const char* name) const {
    const std::optional<QString> v = Attr(name);
    return v && !v->trimmed().isEmpty() ? QVariant(v->trimmed()) : VarNull();
  }
  // A required small integer.
  qint16 Int(const char* name) const {
    const std::optional<QString> v = Attr(name);
    // Only an absent attribute is reported as missing; a blank one goes on to ToInt.
    if (!v) Fail(QStringLiteral("нет атрибута %1").arg(QLatin1String(name)));
    return ToInt(name, *v);
  }
  // An optional small integer: Null when absent or blank.
  QVariant IntOrNull(const char* name) const {
    const std::optional<QString> v = Attr(name);
    // Optional does not mean unchecked: a blank gives Null and "12" gives 12, but "abc" stops the
    // load.
    return v && !v->trimmed().isEmpty() ? QVariant(ToInt(name, *v)) : VarNull();
  }
  // A date in the short date format; the default when absent.
  QDate Date(const char* name, const QDate& absent) const {
    const std::optional<QString> v = Attr(name);
    // The default replaces an absent attribute only; one that is present has to convert.
    if (!v) return absent;
    const std::optional<QDate> d = StrToDate(v->trimmed());
    if (!d) Fail(QStringLiteral("атрибут %1: значение '%2' не является датой (ДД.ММ.ГГГГ)").arg(QLatin1String(name), *v));
    return *d;
  }
  // Being noreturn, it lets callers use the optional value right after their check.
  [[noreturn]] void Fail(const QString& what) const {
    throw Exception(QStringLiteral("Файл %1, элемент %2: %3").arg(FFileName, FWhere, what));
  }

private:
  qint16 ToInt(const char* name, const QString& text) const {
    const std::optional<int> i = StrToInt(text.trimmed());
    // Parsed as int first so that a value beyond 16 bits is refused rather than wrapped: 40000 is
    // above 32767 and fails here, where the bare cast would give -25536.
    if (!i || *i < std::numeric_limits<qint16>::min() || *i > std::numeric_limits<qint16>::max())
      Fail(QStringLiteral("атрибут %1: значение '%2' не является целым числом").arg(QLatin1String(name), text));
    return qint16(*i);
  }
  TXmlNode* FNode;
  const QString& FFileName;
  QString FWhere;
};

// The elements of one name under a node in the file's order, with their numbers.
template <class F>
void ForEachNamed(TXmlNode* parent, const char* name, F&& each) {
  // Counts only elements of the wanted name, from 1, so the number in a message is the place among
  // its namesakes and not among all children.
  int n = 0;
  for (TXmlNode* c = XmlFirstChild(parent); c; c = XmlNextSibling(c))
    if (XmlNodeName(c) == QLatin1String(name)) each(c, QStringLiteral("%1 № %2").arg(QLatin1String(name)).arg(++n));
}

// A node is identified by kind, code and begin date together. The same query finds the node itself
// and its parent.
const QString cFindNode = QStringLiteral(
    "SELECT WRKENV_ID FROM WORKENV WHERE (ENVKND_ID = :KND) AND (WRKENV_CD = :CD) AND (WRKENV_DT_BEG = :DT_BEG)");
}  // namespace

// Qry is declared before DtMdObj and so is built first; it has to take the parameter, as the
// member is not set yet.
TDtMdInitDB::TDtMdInitDB(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), Qry(new TDtMdQry(this, dtMdObj)), DtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("DtMdInitDB"));
}

TDtMdInitDB::~TDtMdInitDB() = default;

// Every kind other than 0 gives WORKKND; the value is not checked here.
QString TDtMdInitDB::RootName(quint8 kind) { return kind == 0 ? QStringLiteral("FACTHRM") : QStringLiteral("WORKKND"); }

TIBSQL* TDtMdInitDB::Run(const QString& sql, const TSqlParams& params) {
  try {
    return DtMdObj->RunShared(sql, params, true);
  } catch (const std::exception& e) {
    // Puts the statement in front of the database message, so that LastError shows which one
    // failed.
    throw Exception(QStringLiteral("%1 (%2)").arg(sql, ExceptionMessage(e)));
  }
}

void TDtMdInitDB::Exec(const QString& sql, const TSqlParams& params) { Run(sql, params)->Close(); }

QVariant TDtMdInitDB::Value(const QString& sql, const TSqlParams& params) {
  TIBSQL* q = Run(sql, params);
  // The value is taken out before the statement is closed. Further rows are ignored, and an empty
  // result looks the same as a Null in the first column.
  const QVariant v = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  return v;
}

TXmlNode* TDtMdInitDB::OpenRoot(const QString& fileName, const QString& root) {
  // Set before reading, because the messages of TXmlRec take the file name from this member.
  FFileName = fileName;
  XMLDoc.SetFileName(fileName);
  TXmlNode* element = XmlDocNode(XMLDoc, root);  // a read failure comes framed with the file
  if (XmlNodeName(element) != root)
    throw Exception(QStringLiteral("Файл %1: корневой элемент %2, ожидается %3").arg(fileName, XmlNodeName(element), root));
  return element;
}

bool TDtMdInitDB::LoadWorkEnvXml(const QString& fileName, quint8 kind) {
  TWaitCursor wait;
  Inserted = Updated = 0;
  LastError.clear();
  bool ok = true;
  try {
    TXmlNode* root = OpenRoot(fileName, RootName(kind));
    ForEachNamed(root, "REC", [&](TXmlNode* rec, const QString& where) { LoadWorkEnvRec(rec, where, kind); });
  } catch (const std::exception& e) {
    // The counters are not reset on failure: they still tell how many rows were written before it.
    LastError = ExceptionMessage(e);
    ok = false;
  }
  // Reached after success and failure alike. The nodes belong to the document, so none may be used
  // after this.
  XMLDoc.Close();
  return ok;
}

void TDtMdInitDB::LoadWorkEnvRec(TXmlNode* node, const QString& where, quint8 kind) {
  const TXmlRec rec(node, FFileName, where);
  // Cut to 16 characters before the lookup, so that search and insert use the same code.
  const QString cd = rec.Text("WRKENV_CD").left(16).trimmed();
  const QVariant parentCd = rec.TextOrNull("WRKENV_CD_PAR");
  const QString name = rec.Text("WRKENV_NAME").left(800).trimmed();
  const qint16 lev = rec.Int("WRKENV_LEV");
  const qint16 freq = rec.Int("WRKENV_FREQ");
  // A record without a date is keyed by today, so it matches only a node that begins today.
  const QDate dtBeg = rec.Date("WRKENV_DT_BEG", Today());
  QVariant id = Value(cFindNode, {{"KND", kind}, {"CD", cd}, {"DT_BEG", dtBeg}});
  if (!VarIsClear(id)) {
    // Parent and level are not touched: a node already stored keeps its place in the tree even
    // when the file names another parent.
    Exec(QStringLiteral("UPDATE WORKENV SET WRKENV_CD_KEY = '', WRKENV_NAME = :NAME, WRKENV_FREQ = :FREQ WHERE "
                        "(ENVKND_ID = :KND) AND (WRKENV_ID = :ID)"),
         {{"NAME", name}, {"FREQ", freq}, {"KND", kind}, {"ID", id}});
    ++Updated;
  } else {
    // A parent code that matches no node of that begin date gives a root.
    const QVariant parent =
        VarIsClear(parentCd) ? VarNull() : Value(cFindNode, {{"KND", kind}, {"CD", parentCd}, {"DT_BEG", dtBeg}});
    // The identifier is drawn beforehand because the services and ranges below need it. Generators
    // stand outside transactions, so a rollback leaves a gap in the numbers.
    id = Value(QStringLiteral("SELECT GEN_ID(GEN_WRKENV_ID, 1) FROM RDB$DATABASE"), {});
    Exec(QStringLiteral("INSERT INTO WORKENV (WRKENV_ID, ENVKND_ID, WRKENV_ID_PAR, WRKENV_LEV, WRKENV_CD, WRKENV_NAME, "
                        "WRKENV_CD_KEY, WRKENV_FREQ, WRKENV_DT_BEG) VALUES (:ID, :KND, :PAR, :LEV, :CD, :NAME, '', :FREQ, "
                        ":DT_BEG)"),
         {{"ID", id}, {"KND", kind}, {"PAR", parent}, {"LEV", lev}, {"CD", cd}, {"NAME", name}, {"FREQ", freq},
          {"DT_BEG", dtBeg}});
    ++Inserted;
  }
  // From here a found and a new node are treated alike. Services and ranges that the file no
  // longer names stay in the database, apart from the rows deleted next.
  const int nodeId = id.toInt();
  // The rows that carry only a reference service come again from the file.
  Exec(QStringLiteral("DELETE FROM WORKENVUSL WHERE (WRKENV_ID = :ID) AND (OPER_ID IS NOT NULL) AND (USL_ID IS NULL)"),
       {{"ID", nodeId}});
  // The services and ranges in the file's order, each numbered among its own kind.
  int usl = 0, dgns = 0;
  for (TXmlNode* c = XmlFirstChild(node); c; c = XmlNextSibling(c)) {
    const QString name = XmlNodeName(c);
    if (name == QLatin1String("REC_USL"))
      LoadWorkEnvUsl(c, QStringLiteral("%1, REC_USL № %2").arg(where).arg(++usl), nodeId);
    else if (name == QLatin1String("REC_DGNS"))
      LoadWorkEnvDgns(c, QStringLiteral("%1, REC_DGNS № %2").arg(where).arg(++dgns), nodeId);
  }
}

void TDtMdInitDB::LoadWorkEnvUsl(TXmlNode* node, const QString& where, int nodeId) {
  const TXmlRec rec(node, FFileName, where);
  const QString cd = rec.Text("USL_CD_NOM").trimmed();
  const QVariant sex = rec.TextOrNull("WRKENVU_SEX");
  const qint16 age = rec.Int("WRKENVU_AGE_GE_40");
  const QVariant freq = rec.IntOrNull("WRKENVU_FREQ");
  // Null when the operation has no linked service of the institution. Such a row is inserted with
  // the operation alone, which makes it one of those LoadWorkEnvRec deletes at the next load. If
  // several services are linked, the first one returned is taken.
  const QVariant usl = Value(QStringLiteral("SELECT DISTINCT U.USL_CD FROM USL U INNER JOIN USLOPERATION UOp ON (UOp.USL_ID = "
                                            "U.USL_CD) INNER JOIN OPERATION Op ON (Op.OPER_ID = UOp.OPER_ID) WHERE "
                                            "(Op.OPER_CD = :CD)"),
                             {{"CD", cd}});
  const QVariant oper = Value(QStringLiteral("SELECT OPER_ID FROM OPERATION WHERE (OPER_CD = :CD)"), {{"CD", cd}});
  if (VarIsClear(oper)) return;  // a reference service this database lacks
  // A service is matched by node and operation, so sex, age and frequency are values to update and
  // not part of the key.
  const QVariant row = Value(QStringLiteral("SELECT WRKENVU_ID FROM WORKENVUSL WHERE (WRKENV_ID = :ID) AND (OPER_ID = :OPER)"),
                             {{"ID", nodeId}, {"OPER", oper}});
  if (VarIsClear(row)) {
    Exec(QStringLiteral("INSERT INTO WORKENVUSL (WRKENVU_ID, WRKENV_ID, USL_ID, WRKENVU_SEX, WRKENVU_AGE_GE_40, WRKENVU_FREQ, "
                        "OPER_ID) VALUES (NULL, :ID, :USL, :SEX, :AGE, :FREQ, :OPER)"),
         {{"ID", nodeId}, {"USL", usl}, {"SEX", sex}, {"AGE", age}, {"FREQ", freq}, {"OPER", oper}});
    ++Inserted;
  } else if (!VarIsClear(usl)) {
    // Runs only when a linked service was found. Otherwise an existing row stays as it is and is
    // not counted, as when a node names the same unlinked code twice.
    Exec(QStringLiteral("UPDATE WORKENVUSL SET WRKENVU_SEX = :SEX, WRKENVU_AGE_GE_40 = :AGE, WRKENVU_FREQ = :FREQ, USL_ID = "
                        ":USL WHERE (WRKENVU_ID = :ROW)"),
         {{"SEX", sex}, {"AGE", age}, {"FREQ", freq}, {"USL", usl}, {"ROW", row}});
    ++Updated;
  }
}

void TDtMdInitDB::LoadWorkEnvDgns(TXmlNode* node, const QString& where, int nodeId) {
  const TXmlRec rec(node, FFileName, where);
  // Codes are compared without dots: "A01.1" is looked up as "A011".
  const auto dsId = [this](const QString& code) {
    return Value(QStringLiteral("SELECT DS_ID FROM DIAGNS WHERE (DSUN_CD = :CD)"),
                 {{"CD", QString(code).remove(QLatin1Char('.')).trimmed()}});
  };
  const QVariant beg = dsId(rec.Text("DS_CD_BEG")), end = dsId(rec.Text("DS_CD_END"));
  if (VarIsClear(beg) || VarIsClear(end)) return;  // a diagnosis this database lacks
  const TSqlParams params{{"END", end}, {"ID", nodeId}, {"BEG", beg}};
  // The begin diagnosis is the key within a node. Two ranges of a node with the same begin
  // therefore end as one row, holding the end of the later one.
  if (VarIsClear(Value(QStringLiteral("SELECT DS_ID_BEG FROM WORKENVDIAGNSEXCL WHERE (WRKENV_ID = :ID) AND (DS_ID_BEG = :BEG)"),
                       {{"ID", nodeId}, {"BEG", beg}}))) {
    Exec(QStringLiteral("INSERT INTO WORKENVDIAGNSEXCL (WRKENV_ID, DS_ID_BEG, DS_ID_END) VALUES (:ID, :BEG, :END)"), params);
    ++Inserted;
  } else {
    Exec(QStringLiteral("UPDATE WORKENVDIAGNSEXCL SET DS_ID_END = :END WHERE (WRKENV_ID = :ID) AND (DS_ID_BEG = :BEG)"), params);
    ++Updated;
  }
}

bool TDtMdInitDB::LoadProfessXml(const QString& fileName) {
  TWaitCursor wait;
  Inserted = Updated = 0;
  LastError.clear();
  bool ok = true;
  try {
    TXmlNode* root = OpenRoot(fileName, QStringLiteral("PROFESS"));
    // Runs once per REC; an exception from it leaves the walk at once, so the records after a
    // faulty one are not read.
    ForEachNamed(root, "REC", [&](TXmlNode* node, const QString& where) {
      const TXmlRec rec(node, FFileName, where);
      const QString cd = rec.Text("PRFS_CD");
      const QString name = rec.Text("PRFS_NAME").left(128);
      const QVariant id = Value(QStringLiteral("SELECT PRFS_ID FROM PROFESS WHERE PRFS_CD = :CD"), {{"CD", cd}});
      // The code alone decides between insert and update, so a code repeated in the file is
      // inserted first and then updated, ending with the last name and adding one to both
      // counters.
      if (VarIsClear(id)) {
        Exec(QStringLiteral("INSERT INTO PROFESS (PRFS_ID, PRFS_CD, PRFS_NAME) VALUES (NULL, :CD, :NAME)"),
             {{"CD", cd}, {"NAME", name}});
        ++Inserted;
      } else {
        Exec(QStringLiteral("UPDATE PROFESS SET PRFS_NAME = :NAME WHERE (PRFS_ID = :ID)"), {{"NAME", name}, {"ID", id}});
        ++Updated;
      }
    });
  } catch (const std::exception& e) {
    LastError = ExceptionMessage(e);
    ok = false;
  }
  XMLDoc.Close();
  return ok;
}
