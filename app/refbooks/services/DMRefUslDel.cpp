// The delete of a service, with its references first carried over to a replacement.
#include <set>

#include "AppHandlers.h"
#include "DMObj.h"
#include "DMRefUsl.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefInUse.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// udMove rewrites the references whatever the replacement already has. udMoveOrDrop first looks
// for a row of the replacement in the same table and column: if there is one, the deleted
// service's rows are removed, otherwise they are rewritten like udMove.
enum TUslDelRule { udMove, udMoveOrDrop };

// One entry covers one column, so a table that names a service in two columns has two entries,
// each decided on its own. Table and Column are pasted into the SQL text and must stay plain
// identifiers; only the keys are bound.
struct TUslDelReplStep {
  const char* Table;
  const char* Column;
  TUslDelRule Rule;
  const char* Label;  // put before the database message of a failure
};

// The tables and columns that name a service, in the order they are carried over.
const TUslDelReplStep cUslDelReplSteps[] = {
    {"CONTRACTCRADD", "USL_ID", udMove, "<Дополнительные услуги по договору>"},
    {"CONTRACTITM", "USL_ID", udMove, "<Состав договора>"},
    {"CONTRACTPAYITM", "USL_ID", udMove, "<Состав оплаты договора>"},
    {"DOCTUSL", "USL_ID", udMoveOrDrop, "<Услуга врача>"},
    {"EPMRTPITM", "USL_ID", udMoveOrDrop, "<Элемент ЭПМЗ>"},
    {"MEDHLPTPUSL", "USL_ID", udMoveOrDrop, "<Услуга для вида медпомощи>"},
    {"PERSCURS", "USL_ID", udMove, "<Курс лечения>"},
    {"PERSCURS", "USL_ID_DAY", udMove, "<Курс лечения>"},
    {"PERSCURSOPER", "USL_ID", udMove, "<Операция курса лечения>"},
    {"PERSSLUCH", "USL_CD", udMove, "<ЗС лечения>"},
    {"PERSSLUCHUSL", "USL_ID", udMove, "<Схема ЗС лечения>"},
    {"PERSUSLITM", "USL_ID", udMove, "<Запись на приём>"},
    {"PROGRAMUSLITM", "USL_ID", udMoveOrDrop, "<Программа услуг>"},
    {"OSSIDACCOUNTFITM", "USL_ID", udMove, "<Состав счета-фактуры>"},
    {"OSSIDTPPRM", "USL_ID", udMove, "<Параметры реестра>"},
    {"REQUESTUSL", "USL_ID", udMove, "<Услуга состава заявки на профосмотр>"},
    {"REESTR", "USL_ID", udMove, "<Реестр>"},
    {"REESTR", "USL_ID_OSSID", udMove, ""},
    {"RESINUSL", "USL_CD", udMoveOrDrop, "<Заключение при обследовании (Услуга)>"},
    {"TMPLMEDEXM", "USL_ID", udMoveOrDrop, "<Шаблон медицинского обследования>"},
    {"USL", "USL_ID_PAR", udMove, "<Родительская запись для услуги (Услуга)>"},
    {"USLAGE", "USL_ID", udMoveOrDrop, "<Пол и возраст (Услуга)>"},
    {"USLCHAIN", "USL_ID", udMoveOrDrop, "<Цепочка услуг (Услуга)>"},
    {"USLCHAIN", "USL_ID_CHN", udMoveOrDrop, "<Цепочка услуг (Услуга)>"},
    {"USLMEDSPEC", "USL_ID", udMoveOrDrop, "<Специализация (Услуга)>"},
    {"USLOPERATION", "USL_ID", udMoveOrDrop, "<Допустимое медицинское вмешательство (Услуга)>"},
    {"USLPODR", "USL_ID", udMoveOrDrop, "<Подразделение ЛПУ (Услуга)>"},
    {"USLPRICE", "USL_CD", udMoveOrDrop, "<Стоимость услуги (Услуга)>"},
    {"USLSPCOCCUR", "USL_ID", udMoveOrDrop, "<Особый случай (Услуга)>"},
    {"USLVISGOAL", "USL_ID", udMoveOrDrop, "<Цель посещения (Услуга)>"},
    {"VISITUSL", "USL_CD", udMove, "<Услуга при посещении>"},
    {"WORKENVUSL", "USL_ID", udMoveOrDrop, "<Услуга условий труда (Условия труда)>"},
};

// A condition that must find no row. The first entry that finds one ends the delete with its
// message, so the order of the table decides what the user reads when several apply.
struct TUslDelTest {
  const char* Table;
  const char* Where;  // :D is the deleted service
  // A %1 in the text is filled with the full code of a service whose chain contains the deleted
  // one; other texts are shown as they are.
  const char* Message;
};

// What must no longer name the deleted service before its row goes.
const TUslDelTest cUslDelTests[] = {
    {"CONTRACTCRADD", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в дополнительной реализации услуг по договору!"},
    {"CONTRACTITM", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в составе договора!"},
    {"DOCTUSL", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в услугах для врача!"},
    {"PERSCURS", "(USL_ID = :D) OR (USL_ID_DAY = :D)", "Удаление невозможно. Существуют зависимые записи в курсе лечения!"},
    {"PERSCURSOPER", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в операциях курса лечения!"},
    {"PERSSLUCH", "USL_CD = :D", "Удаление невозможно. Существуют зависимые записи в ЗС!"},
    {"PERSSLUCHUSL", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в схеме ЗС!"},
    {"PERSUSLITM", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в данных 'Запись на приём'!"},
    {"PROGRAMUSLITM", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в составе программы услуг!"},
    {"OSSIDACCOUNTFITM", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в составе счета фактуры!"},
    {"OSSIDTPPRM", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в параметрах вида реестра!"},
    {"REQUESTUSL", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в услугах состава заявки!"},
    {"RESINUSL", "USL_CD = :D", "Удаление невозможно. Существуют зависимые записи в результатах исследования для услуги!"},
    {"TMPLMEDEXM", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в шаблоне обследования!"},
    {"USL", "USL_ID_PAR = :D", "Удаление невозможно. Существуют зависимые родительские записи в услугах!"},
    {"USLAGE", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи возрастной категории для услуги!"},
    {"USLCHAIN", "USL_ID_CHN = :D", "Удаление невозможно. Существуют зависимые записи в цепочке услуг для услуги: %1!"},
    {"USLMEDSPEC", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в специализации для услуги!"},
    {"USLPRICE", "USL_CD = :D", "Удаление невозможно. Существуют зависимые записи стоимости услуги!"},
    {"USLPODR", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в списке \"Подразделение ЛПУ\" для услуги!"},
    {"VISITUSL", "USL_CD = :D", "Удаление невозможно. Существуют зависимые записи услуг посещения врача!"},
    {"WORKENVUSL", "USL_ID = :D", "Удаление невозможно. Существуют зависимые записи в справочнике 'Условия труда'!"},
};
}  // namespace

// Counts table and column pairs, not tables: PERSCURS adds two.
int TDtMdRefUsl::UslDelReplStepCount() { return int(std::size(cUslDelReplSteps)); }
int TDtMdRefUsl::UslDelTestCount() { return int(std::size(cUslDelTests)); }

// With a replacement, the references are moved first and the moved children renumbered; without
// one, control goes straight to the tests, so a service still in use is refused. Both paths then
// share the tests and the final DELETE.
bool TDtMdRefUsl::DeleteWithReplace(int uslId, const QVariant& replUslId) {
  // Here ErrMsg is filled when a carry-over step or the final DELETE fails. The refusals thrown by
  // this method's own checks leave it empty.
  ErrMsg.clear();
  const int d = uslId;
  const bool repl = !VarIsClear(replUslId);
  // The -1 is never bound: r is read only inside the branch taken when a replacement was given.
  const int r = repl ? replUslId.toInt() : -1;
  // The first column of the first row on the write transaction.
  const auto first = [this](const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
    // Reading on the write transaction lets the checks see the rows just moved but not yet
    // committed. From another transaction the old references would still be visible and the tests
    // below would refuse the delete.
    TIBSQL* q = DtMdObj->RunShared(sql, params, true);
    // No row and a NULL in the column both come back as Null. The existence checks select the
    // constant 1, so for them Null can only mean that no row was found.
    const QVariant v = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
    q->Close();
    return v;
  };
  try {
    // Declared inside the try block, so an exception destroys it without Commit before the handler
    // below shows the message.
    TWriteScope trans(DtMdObj->IBTrWrite());
    std::vector<int> children;
    if (repl) {
      // The service itself as replacement would drop its rows and delete it with them.
      if (r == d) throw Exception(QStringLiteral("Код замены не может быть равен удаляемому коду!"));
      // A replacement below the deleted service would become its own ancestor.
      std::set<int> below;
      // Example: 8 is a child of 5, and 5 is to be replaced by 8. The USL_ID_PAR step would set
      // the parent of 8 to 8 itself, a loop in the tree.
      TIBSQL* q = DtMdObj->RunShared(QStringLiteral("SELECT USL_ID FROM GET_USL_CHILD(:D)"), {{"D", d}}, true);
      for (; !q->Eof(); q->Next()) below.insert(q->Fields(0).AsInteger());
      q->Close();
      if (below.count(r)) throw Exception(QStringLiteral("Код замены не может быть подчиненной записью удаляемой услуги!"));
      // Must be read before the steps run. Afterwards no row has the deleted service as parent,
      // and the moved children could not be told from those the replacement already had.
      q = DtMdObj->RunShared(QStringLiteral("SELECT USL_CD FROM USL WHERE USL_ID_PAR = :D"), {{"D", d}}, true);
      for (; !q->Eof(); q->Next()) children.push_back(q->Fields(0).AsInteger());
      q->Close();
      for (const TUslDelReplStep& s : cUslDelReplSteps) {
        const QString table = QLatin1String(s.Table), column = QLatin1String(s.Column);
        try {
          bool drop = false;
          // The choice is made for the whole column, not row by row. If service 5 has three
          // USLPRICE rows and its replacement 7 has one, all three are deleted; if 7 has none, all
          // three become rows of 7.
          if (s.Rule == udMoveOrDrop)
            drop = !VarIsClear(first(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = :R").arg(table, column), {{"R", r}}));
          SqlText = drop ? QStringLiteral("DELETE FROM %1 WHERE %2 = :D").arg(table, column)
                         : QStringLiteral("UPDATE %1 SET %2 = :R WHERE %2 = :D").arg(table, column);
          TSqlParams params{{"D", d}};
          // The DELETE text has no :R, so the value is added for the UPDATE alone.
          if (!drop) params.emplace_back("R", r);
          ExecWrite(SqlText, params);
          // A chain of the deleted service to the replacement is now one of
          // the replacement to itself: dropped before the next chain step counts.
          if (table == QLatin1String("USLCHAIN"))
            ExecWrite(QStringLiteral("DELETE FROM USLCHAIN WHERE (USL_ID = :R) AND (USL_ID_CHN = :R2)"), {{"R", r}, {"R2", r}});
        } catch (const std::exception& e) {
          // ErrMsg keeps the bare database message, while the exception shown to the user carries
          // the step's label in front of it.
          ErrMsg = ExceptionMessage(e);
          throw Exception(QString::fromUtf8(s.Label) + ErrMsg);
        }
      }
      // Every other row that names the service follows.
      RefDelWithRepl(DtMdObj, QStringLiteral("USL"), r, d);
      // The children now below the replacement take its level and full code.
      const int lev = VarToIntDef(first(QStringLiteral("SELECT USL_LEV FROM USL WHERE USL_CD = :R"), {{"R", r}}), 0);
      // With the replacement at level 1, each moved child gets level 2. A replacement whose level
      // is NULL counts as level 0, giving 1.
      for (int child : children) {
        ExecWrite(QStringLiteral("UPDATE USL SET USL_LEV = :LEV WHERE USL_CD = :ID"), {{"LEV", lev + 1}, {"ID", child}});
        UpdDescr(child);
        // Covers the services below the child, not the child itself, and works from parents down.
        // The child's own level and full code must therefore be written first.
        RebuildSubtree(child);
      }
    }
    // Run after a carry-over too, as a check that nothing was left behind.
    for (const TUslDelTest& t : cUslDelTests) {
      // RDB$DATABASE is Firebird's one-row system table, so the query gives a single 1 when a
      // matching row exists and no row otherwise, however many match.
      const QVariant found = first(
          QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(QLatin1String(t.Table), QLatin1String(t.Where)),
          {{"D", d}});
      if (VarIsClear(found)) continue;
      QString msg = QString::fromUtf8(t.Message);
      // The extra query for the code runs just for a text with the marker. Without an ORDER BY, it
      // names an arbitrary one of several chains.
      if (msg.contains(QLatin1String("%1")))
        msg = msg.arg(VarToStr(first(QStringLiteral("SELECT FIRST 1 U.USL_CD_JOIN FROM USLCHAIN UslChn INNER JOIN USL U ON "
                                                     "(U.USL_CD = UslChn.USL_ID) WHERE UslChn.USL_ID_CHN = :D"),
                                     {{"D", d}}))
                          .trimmed());
      throw Exception(msg);
    }
    // Any other row that still names it refuses the delete as well.
    if (const QString inUse = RefInUse(DtMdObj, QStringLiteral("USL"), d); !inUse.isEmpty()) throw Exception(inUse);
    try {
      SqlText = QStringLiteral("DELETE FROM USL WHERE (USL_CD = :D)");
      ExecWrite(SqlText, {{"D", d}});
    } catch (const std::exception& e) {
      // Rethrown unchanged, with no label, since the statement concerns the service row itself.
      ErrMsg = ExceptionMessage(e);
      throw;
    }
    // Still inside the try block, so a failing commit is also reported and returns false.
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
