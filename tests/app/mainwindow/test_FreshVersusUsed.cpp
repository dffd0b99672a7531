// A window that lends its data module to its editors gives, after those
// editors ran on other rows (cancelled, and for contracts also saved, copied
// and an agreement begun), what a fresh window gives: the values its
// new-record editors start with, what its prints hand the report block, its
// list after "Обновить" and after its filter is chosen again, and what its
// close saves. A scan of the sources lists every window method handing its
// module to an editor, so that each such window has a row here or an entry
// saying why not.
#include "CntrctFixture.h"
#include "CashUserRows.h"
#include "FreshUsedRows.h"
#include "ExtraNotifFixture.h"
#include "PersFixture.h"
#include "ExtraNotif.h"
#include "PersAccount.h"
#include "DMPersAccount.h"
#include "UslFixture.h"
#include "VisitRecordsFixture.h"  // also prints texts quoted
#include "PersContr.h"
#include "DMPersContr.h"
#include "PersDsp.h"
#include "DMPersDsp.h"
#include "CursEdtControls.h"
#include "HospSheetFixture.h"
#include "HospSheet.h"
#include "DMHospSheet.h"
#include "PersChild.h"
#include "PersRepres.h"
#include "AppPublObj.h"
#include "RefCRM.h"
#include "RefDoct.h"
#include "DMRefCRM.h"
#include "DMRefDoct.h"
#include "DMRefUsl.h"
#include "DMUsGrant.h"
#include "DMLPU.h"
#include "RefLPU.h"
#include "RefUsl.h"
#include "RefPodr.h"
#include "DMRefPodr.h"
#include "RefTmplMedExm.h"
#include "DMRefTmplMedExm.h"
#include "UsGrant.h"
#include "DataSet.h"

#include "AppDef.h"
#include "ClientDataSet.h"
#include "Cntrct.h"
#include "CntrctEdt.h"
#include "DTools2Win.h"
#include "FieldAccess.h"
#include "IBQuery.h"
#include "DMPers.h"
#include "Pers.h"
#include "PersEdt.h"
#include "UframeAddr.h"
#include "ModalDriver.h"
#include "RepPrm.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "SourceTree.h"
#include "VarUtils.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace {
using cntrcttest::CntrctTest;
using namespace freshused;

// The classes of the windows that have a row below (the registry window's,
// FreshVersusUsedReestr, is in the registry window's test program).
const QSet<QString>& WindowsWithRows() {
  // The names must agree with the scan in both directions: a lending class found neither here nor
  // in Entries() fails the contracts test, and so does a name here that the scan no longer finds.
  // A name runs no comparison by itself; the window's facts are compared by the row given to one
  // of the tests below.
  static const QSet<QString> rows{QStringLiteral("TfrmCntrct"), QStringLiteral("TfrmPers"),
                                  QStringLiteral("TfrmRefCRM"), QStringLiteral("TfrmRefDoct"),
                                  QStringLiteral("TfrmRefLPU"), QStringLiteral("TfrmRefUsl"),
                                  QStringLiteral("TfrmUsGrant"), QStringLiteral("TfrmRefPodr"),
                                  QStringLiteral("TfrmRefTmplMedExm"), QStringLiteral("TfrmPersContr"),
                                  QStringLiteral("TfrmPersDsp"), QStringLiteral("TfrmHospSheet"),
                                  QStringLiteral("TfrmPersChild"), QStringLiteral("TfrmPersRepres"),
                                  QStringLiteral("TfrmPersAccount"), QStringLiteral("TfrmExtraNotif"),
                                  QStringLiteral("TfrmReestr")};
  return rows;
}

// The classes the scan finds that need no row, or have none yet, and why.
const QMap<QString, QString>& Entries() {
  // Only the keys are checked: a key the scan does not find is reported as a stale entry, so an
  // entry has to go when its class stops handing its module on. The texts are reasons for the
  // reader and decide nothing.
  static const QMap<QString, QString> entries{
      // The booking sheet's widgets share the window's module by design and run no editor on it.
      {QStringLiteral("TfrmAppointments"), QStringLiteral("the booking sheet, no editor")},
      {QStringLiteral("TTmSheet"), QStringLiteral("the booking sheet, no editor")},
      {QStringLiteral("TTimeSegm"), QStringLiteral("the booking sheet, no editor")},
      {QStringLiteral("TPrsUsl"), QStringLiteral("the booking sheet, no editor")},
      // Sub-dialogs of an editor: they run inside the editor of a window's row.
      {QStringLiteral("TfrmCntrctEdt"), QStringLiteral("a sub-dialog of the contract editor")},
      {QStringLiteral("TfrmPrmCntrctCr"), QStringLiteral("a sub-dialog of the contracts window's realisation")},
      {QStringLiteral("TfrmHospSheetEdt"), QStringLiteral("a sub-dialog of the sick-leave editor")},
      {QStringLiteral("TfrmPersCursOMSEdt"), QStringLiteral("a sub-dialog of the course editor")},
      {QStringLiteral("TfrmPersSluchEdt"), QStringLiteral("a sub-dialog of the case editor")},
      {QStringLiteral("TfrmRequestItmEdt"), QStringLiteral("a sub-dialog of the request editor")},
      {QStringLiteral("TfrmBloodTstDataEdt"), QStringLiteral("a sub-dialog of the blood-test editor")},
      {QStringLiteral("TfrmPrsSlOncEdt"), QStringLiteral("the oncology list makes a module per editor")},
      {QStringLiteral("TfrmPersEdt"), QStringLiteral("the patient editor hands its module to its own frames")},
      {QStringLiteral("TframePrsRec"), QStringLiteral("a sub-dialog of the patient editor")},
      {QStringLiteral("TfrmRequestEdt"), QStringLiteral("a sub-dialog of the request editor")},
      {QStringLiteral("TfrmPrsUslEdt"), QStringLiteral("the booking sheet's service editor, no window of its own")},
      // A frame of the window on a module of its own, no editor.
      {QStringLiteral("TfrmPersVis"), QStringLiteral("the medicines frame of the visits window, no editor")},
      // Windows whose own parts share their module, no editor of a row.
      {QStringLiteral("TfrmMnWolkan"), QStringLiteral("the administration window's own frames share its module, no editor")},
      {QStringLiteral("TfrmRepPrm114"), QStringLiteral("the parameter dialog hands its scratch queries to its own lists, no editor")},
      {QStringLiteral("TfrmPersCursEdt"), QStringLiteral("the course editor hands its module to its own sub-dialogs of the course it edits")},
      {QStringLiteral("TfrmEPMRTpItmVal"),
       QStringLiteral("the values window reopens its module on the one value before its editor and refreshes from the "
                      "database after it")},
      // A window without a row yet goes here, as "no row yet".
  };
  return entries;
}

// The places where a window's method hands its module to an editor, found
// by the receiver: every function with a parameter of a module class
// (TDtMd…* or &, the shared access object TDtMdObj aside), then its calls
// inside the methods of window classes whose argument there is the
// window's own module (a module made for the editor alone, &dm, is not).
// Class -> its places ("file:line call").
QMap<QString, QStringList> WindowsLendingTheirModulePlaces(const std::vector<TSourceFile>& files) {
  // Matches a declaration or a definition, because a module type followed by * or & must stand
  // between the parentheses and then ; or { or : must follow. From "void SetDtMdW(TDtMdW* dm);" it
  // takes the name SetDtMdW and the parameters "TDtMdW* dm". The colon lets in constructors with
  // an initialiser list. A parameter list that itself holds parentheses, braces or a semicolon
  // does not match.
  static const QRegularExpression receiver(
      QStringLiteral(R"(\b(\w+)\s*\(([^;{}()]*\bTDtMd(?!Obj\b)\w*\s*[*&][^;{}()]*)\)\s*(?:const\s*)?(?:override\s*)?[;{:])"));
  // Keyed by the bare function name, without its class, so functions of one name in different
  // classes, and overloads, pool their positions here.
  std::map<QString, std::set<int>> receivers;  // name -> positions of its module parameters
  // The receivers of all files are gathered before any call is looked at, since a call in one file
  // may use a function declared in a file that comes later in the list.
  for (const TSourceFile& f : files)
    for (auto it = receiver.globalMatch(f.Text); it.hasNext();) {
      const auto m = it.next();
      const QStringList params = m.captured(2).split(QLatin1Char(','));
      // Each parameter is tested alone, to learn its position and not just that there is a module
      // somewhere in the list: "TDtMdW& dm, bool append" records 0 for EditRow and nothing for the
      // flag.
      for (int i = 0; i < params.size(); ++i)
        if (params[i].contains(QRegularExpression(QStringLiteral(R"(\bTDtMd(?!Obj\b)\w*\s*[*&])")))) receivers[m.captured(1)].insert(i);
    }
  const std::vector<QString> windowList = WindowClasses(ClassBases(files));
  const QSet<QString> windows(windowList.begin(), windowList.end());
  QStringList names;
  for (const auto& [name, pos] : receivers) names << name;
  // One alternation of every receiver name; the names are made of word characters, so they need no
  // escaping. The look-behind keeps a name from matching as the tail of a longer word or after
  // "::", and the parenthesis demanded at the end makes a short name give way to a longer one that
  // begins with it.
  const QRegularExpression call(QStringLiteral(R"((?<![\w:])(%1)\s*\()").arg(names.join('|')));
  // Arguments dropped by their first characters: the address of an object, a null pointer, a new
  // object, the shared access object and anything that starts with std::. This is what drops
  // SetDtMdW(&dm) in the sample.
  static const QRegularExpression notTheWindows(QStringLiteral(R"(^\s*(?:&|nullptr\b|new\b|\w*DtMdObj\b|std::))"));
  QMap<QString, QStringList> out;
  for (const TSourceFile& f : files)
    for (const TSourceFunction& fn : FunctionsOf(f)) {
      const bool windowsMethod = windows.contains(fn.Class);
      const QString body = fn.Body();
      // Outside a window's method an argument counts only in the form "p->module", so a body
      // without an arrow can hold no place and is passed over early.
      if (!windowsMethod && !body.contains(QLatin1String("->"))) continue;
      for (auto it = call.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        // a definition or declaration of the receiver itself is no call
        if (body.mid(std::max<qsizetype>(0, m.capturedStart() - 2), 2).contains(QLatin1String("::"))) continue;
        // chopped(1) takes off the closing parenthesis of the call. Left on, it would stay with
        // the last argument, and the module pattern below, which must match up to the end of the
        // text, would refuse it.
        const QString args = CallArguments(body, m.capturedEnd()).chopped(1);
        QStringList parts;
        int depth = 0;
        QString cur;
        for (const QChar c : args) {
          if (c == '(' || c == '<' || c == '{') ++depth;
          if (c == ')' || c == '>' || c == '}') --depth;
          if (c == ',' && depth == 0) {
            parts << cur;
            cur.clear();
          } else {
            cur += c;
          }
        }
        // No comma follows the last argument, so it is added after the loop. A call with no
        // arguments gives one empty part, which the emptiness test below skips.
        parts << cur;
        for (int i : receivers[m.captured(1)]) {
          // The position can lie beyond the arguments when a parameter has a default value or when
          // another function of the same name has more parameters; such a position is skipped
          // before parts is indexed.
          if (i >= parts.size() || parts[i].trimmed().isEmpty() || notTheWindows.match(parts[i]).hasMatch()) continue;
          // the argument names a module (a member, a variable or another window's)
          static const QRegularExpression module(QStringLiteral(
              R"(^\s*\*?\s*(?:\w+\s*(?:->|\.)\s*)*(?:F?Dm\w*|dm\w*|F?DtMd(?!Obj\b)\w*)\s*(?:\(\s*\)|\.get\(\))?\s*$)"));
          // Goes by the spelling of the argument, not by its type: *FDm, p->DtMdW and w->DtMd()
          // pass, while true or a plain variable called own does not. A module kept under a name
          // that begins in none of these ways is therefore not seen by the scan.
          if (!module.match(parts[i]).hasMatch()) continue;
          // a module the method made for the editor alone
          QString root = parts[i].trimmed();
          // Leaves the bare name for the search of a local declaration: *FDm becomes FDm, and
          // dm.get() becomes dm. An argument such as p->DtMdW keeps its arrow, which is why the
          // text is escaped before it goes into a pattern.
          root.remove(QRegularExpression(QStringLiteral(R"(^\*|\.get\(\)$)")));
          const QString r = QRegularExpression::escape(root);
          // Three ways of making a module inside the function: a local object, as in "TDtMdW
          // dm(nullptr, DtMdObj)", a variable set from make_unique or new, and a unique_ptr to a
          // module. With that local object in the body, EditRow(dm, true) is not counted, though
          // dm has the spelling of a module.
          const QRegularExpression local(
              QStringLiteral(R"(\bTDtMd\w*\s+%1\s*[({;]|(?:\bauto\s*\*?\s*|\bTDtMd\w*\s*\*\s*)%1\s*=\s*(?:std::make_unique\s*<\s*|new\s+)TDtMd|\bunique_ptr\s*<\s*TDtMd\w*\s*>\s*%1\b)")
                  .arg(r));
          // The whole body is searched, not just the text before the call, so a local module in
          // any block of the function rules out every call there that passes the same name.
          if (body.contains(local)) continue;
          // Outside a window's method: the module of a window the code holds ("p->DtMdPers", p a window).
          QString lender = fn.Class;
          // In a window's method the lender is the method's own class, even if the argument reads
          // the module through another pointer. A free function has no such class, so the lender
          // is found from the declared type of the pointer: HandOver(QWidget* f, TfrmW* p) passing
          // p->DtMdW counts for TfrmW.
          if (!windowsMethod) {
            static const QRegularExpression held(QStringLiteral(R"(^\s*(\w+)\s*->)"));
            const auto h = held.match(parts[i]);
            if (!h.hasMatch()) continue;
            const QRegularExpression declared(
                QStringLiteral(R"(\b(\w+)\s*\*\s*%1\b)").arg(QRegularExpression::escape(h.captured(1))));
            // Parameters and body are joined because the pointer may be declared in either. It has
            // to be written with its type, as "TfrmW* p"; if the type found is not a window class,
            // the call is skipped.
            const auto d = declared.match(fn.Params + body);
            if (!d.hasMatch() || !windows.contains(d.captured(1))) continue;
            lender = d.captured(1);
          }
          // The match offset is relative to the body, so BodyStart is added to get the line in the
          // file. Only the module argument is shown: EditRow(*FDm, false) on the second line of
          // W.cpp is listed as "app/x/W.cpp:2 EditRow(*FDm)".
          out[lender] << QStringLiteral("%1:%2 %3(%4)")
                               .arg(f.Path)
                               .arg(LineOf(f.Text, fn.BodyStart + m.capturedStart()))
                               .arg(m.captured(1), parts[i].trimmed());
          // One place per call is enough, even when the receiver takes modules at several
          // positions.
          break;
        }
      }
    }
  return out;
}

// The map gets a key only together with its first place, so its keys are exactly the classes with
// at least one place.
QSet<QString> WindowsLendingTheirModule() {
  const QMap<QString, QStringList> places = WindowsLendingTheirModulePlaces(SourceFiles());
  return QSet<QString>(places.keyBegin(), places.keyEnd());
}

// What one contracts window gives: a fact per line.
class FreshVersusUsed : public CntrctTest {
protected:
  // The saved contract is made before the batch, because an UPDATE of contract 50 that finds no
  // row changes nothing and reports no error. In the batch the enterprises and the doctor come
  // before the contracts that refer to them. Contracts 52 and 53 belong to different enterprises,
  // and 50 gets a doctor, so a value left behind by an editor shows in the JOB_ID or DOCTSPC_ID
  // that Editor() reads.
  void SetUp() override {
    CntrctTest::SetUp();
    MakeSavedCntrct();
    ExecCommitted({
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (7, '000007', 'Завод')",
        "INSERT INTO JOB (JOB_ID, JOB_CD, JOB_NAME) VALUES (8, '000008', 'Фабрика')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (4, '104', 'Лебедев', 'Игорь')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (4, 4, NULL)",
        "UPDATE CONTRACT SET DOCTSPC_ID = 4, PODR_ID = 1 WHERE CNTRCT_ID = 50",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, JOB_ID, "
        "LPU_ID) VALUES (52, 5, 'П-5', '02.03.2024', '02.03.2024', 1, 7, 2)",
        "INSERT INTO CONTRACT (CNTRCT_ID, CNTRCT_NMB, CNTRCT_NMB_REG, CNTRCT_DT_BEG, CNTRCT_DT_END, CNTRCTTP_ID, JOB_ID, "
        "LPU_ID) VALUES (53, 6, 'П-6', '03.03.2024', '03.03.2024', 1, 8, 2)",
    });
    // Only the id is set and nothing is loaded. All windows of the test share this one object
    // through a plain pointer.
    Person = std::make_unique<TPerson>(DtMdObj());
    Person->SetId(1);
  }
  void TearDown() override {
    // The person was made on the fixture's data access object, so it is released before the base
    // class tears that down.
    Person.reset();
    CntrctTest::TearDown();
  }

  // kind 0: the journal of every kind; 1: the enterprises' journal; 3 with
  // a patient: the patient's list.
  std::unique_ptr<TfrmCntrct> Window(int kind, bool journal) {
    auto w = std::make_unique<TfrmCntrct>();
    w->SetDtMdObj(DtMdObj());
    // The caller's unique_ptr owns the window, and Facts() closes it. If closing also deleted it,
    // the pointer would free it a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->SetPerson(Person.get());
    w->SetCntrctTp(kind);
    if (journal) w->ClearCustomer();
    w->SetJournalMode(journal);
    if (!journal) w->SetCustDescr(QStringLiteral("Иванова Анна"));
    w->show();
    return w;
  }
  // Reads the record the editor stands on rather than its controls, so a value carried over from
  // an earlier editor shows even where no control displays it. The read-only state of the
  // enterprise box is the one fact taken from a control.
  static QString Editor(TfrmCntrctEdt* d) {
    TDataSet* r = d->DtMd()->IBqryCntrctEdt;
    QStringList v;
    for (const char* f : {"CNTRCTTP_ID", "JOB_ID", "INSC_ID", "PRS_ID", "LPU_ID_CUST", "DOCTSPC_ID", "CNTRCT_ID_PAR"})
      v << QStringLiteral("%1=%2").arg(QLatin1String(f), VarToStr(r->FieldByName(QLatin1String(f))->Value()));
    v << QStringLiteral("job box read-only=%1").arg(d->edJobCd->isReadOnly());
    return v.join(' ');
  }
  // The window's facts; it is closed at the end.
  QStringList Facts(TfrmCntrct* w) {
    // Works through the window in a fixed order: new-record editors, print, refresh, filter,
    // close. The two windows compared must go through the same steps, since each step can change
    // what the next one gives. A window can be asked once, because it is closed at the end.
    QStringList out;
    w->UpdateActions();
    for (QAction* a : {w->actNewJob, w->actNewIns, w->actNewPrs, w->actNewLpu}) {
      out << a->objectName() + QStringLiteral(" on=%1").arg(a->isEnabled());
      if (!a->isEnabled()) continue;
      QString got = QStringLiteral("(no editor)");
      // The callback has to be set before the action is triggered: trigger() does not return while
      // the modal editor is open, so nothing after it could close the editor.
      OnModal<TfrmCntrctEdt>([&got](TfrmCntrctEdt* d) {
        got = Editor(d);
        d->reject();
      });
      a->trigger();
      // No editor came, so the waiter is still pending. It is ended here, as it holds a reference
      // to got, which is gone in the next turn of the loop, and it would otherwise answer a later
      // editor.
      if (got == QLatin1String("(no editor)")) EndModalWaiters();
      out << a->objectName() + QStringLiteral(" new: ") + got;
    }
    // Walks the list to its end and leaves the cursor there. The status bar text goes in front of
    // the rows, so a wrong count or caption shows even when the rows agree.
    const auto list = [w] {
      QStringList rows;
      TClientDataSet* t = w->DtMd()->mtEhCntrct;
      for (t->First(); !t->Eof(); t->Next())
        rows << VarToStr(t->FieldByName(QStringLiteral("CNTRCT_ID"))->Value()) + QLatin1Char('=') +
                    VarToStr(t->FieldByName(QStringLiteral("C_CNTRCT_INFO"))->Value());
      return w->StatusBar->PanelText(2) + QStringLiteral(": ") + rows.join(QStringLiteral(", "));
    };
    // The cursor of a used window may still stand on the row its editors ran on. Both windows
    // print from the first row, so a difference comes from what the editors left and not from the
    // chosen row.
    w->DtMd()->mtEhCntrct->First();
    w->UpdateActions();
    out << PrintHands(w->actPrintRotSld);
    w->actRefresh->trigger();
    out << QStringLiteral("after Обновить ") + list();
    // Setting a combo box to the index it already has emits no change signal in Qt, so the handler
    // is called by hand on the next line.
    w->cmbBxCntrctTp->setCurrentIndex(w->cmbBxCntrctTp->currentIndex());
    w->cmbBxCntrctTpChange();
    out << QStringLiteral("kind chosen again ") + list();
    // Emptied just before the close, so that the value read afterwards was stored by this close
    // and is not left over from a window closed earlier.
    gPrivVar->CntrctTpId = VarNull();
    w->close();
    out << QStringLiteral("close saves kind ") + VarToStr(gPrivVar->CntrctTpId);
    return out;
  }
  // The editors of the window run on its rows: "Изменить" cancelled and
  // saved, "Копировать" and "Доп. соглашение" cancelled.
  static void Use(TfrmCntrct* w, int row) {
    // The row is located again before each editor, because an editor or the reload after it may
    // move the cursor. A failed ASSERT leaves just this function; the caller goes on and still
    // compares the facts.
    TClientDataSet* t = w->DtMd()->mtEhCntrct;
    ASSERT_TRUE(t->Locate(QStringLiteral("CNTRCT_ID"), row)) << row;
    w->UpdateActions();
    OnModal<TfrmCntrctEdt>([](TfrmCntrctEdt* d) { d->reject(); });
    w->actCntrctEdt->trigger();
    ASSERT_TRUE(t->Locate(QStringLiteral("CNTRCT_ID"), row));
    OnModal<TfrmCntrctEdt>([](TfrmCntrctEdt* d) {
      // If the editor refuses to save it stays open, and the modal loop would not end, so it is
      // then rejected. Either way the window has been through a save attempt.
      d->btnOk->click();
      if (d->isVisible()) d->reject();
    });
    w->actCntrctEdt->trigger();
    ASSERT_TRUE(t->Locate(QStringLiteral("CNTRCT_ID"), row));
    OnModal<TfrmCntrctEdt>([](TfrmCntrctEdt* d) { d->reject(); });
    w->actCntrctCopy->trigger();
    // The agreement is begun on contract 50, whichever row the other editors used. A list that
    // does not show 50, or shows it with the action disabled, skips this step without failing.
    if (t->Locate(QStringLiteral("CNTRCT_ID"), 50)) {
      w->UpdateActions();
      if (w->actCntrctAddAgr->isEnabled()) {
        OnModal<TfrmCntrctEdt>([](TfrmCntrctEdt* d) { d->reject(); });
        w->actCntrctAddAgr->trigger();
      }
    }
  }

  // Windows hold this pointer without owning it, so it must outlive them; the test's windows are
  // gone by the time TearDown() releases it.
  std::unique_ptr<TPerson> Person;
};

TEST_F(FreshVersusUsed, EditorsLeaveTheWindowAsFound) {
  struct TRow {
    const char* Name;
    int Kind;
    bool Journal;
    // Must be a row the window of that kind lists, because Use() asserts that it can be located.
    int UsedRow;  // the row its editors run on
  };
  const TRow rows[] = {
      {"TfrmCntrct, all kinds, an enterprise's contract", 0, true, 52},
      {"TfrmCntrct, all kinds, a patient's contract", 0, true, 50},
      {"TfrmCntrct, enterprises", 1, true, 52},
      {"TfrmCntrct, a patient's list", 3, false, 50},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // The temporary window lives until the end of this statement, so the fresh window is closed
    // and freed before the used one is opened.
    const QStringList fresh = Facts(Window(row.Kind, row.Journal).get());
    auto used = Window(row.Kind, row.Journal);
    Use(used.get(), row.UsedRow);
    EXPECT_EQ(Facts(used.get()), fresh) << Boxes->Texts().join('|').toStdString();
  }

  // Every window handing its module to an editor has a row or an entry.
  const QSet<QString> lending = WindowsLendingTheirModule();
  // Without sources the scan finds nothing, and the checks below would report every row and entry
  // as stale. Stopping here names the real cause instead.
  ASSERT_FALSE(lending.isEmpty()) << "no sources: CORVINA_SOURCE_DIR";
  const QMap<QString, QStringList> places = WindowsLendingTheirModulePlaces(SourceFiles());
  // The class alone decides; the places are there to make the failure message point at the calls
  // that lend the module.
  for (const QString& cls : lending)
    EXPECT_TRUE(WindowsWithRows().contains(cls) || Entries().contains(cls))
        << cls.toStdString() << ": " << places.value(cls).join(QStringLiteral(", ")).toStdString();
  for (const QString& cls : WindowsWithRows()) EXPECT_TRUE(lending.contains(cls)) << cls.toStdString();
  for (auto it = Entries().cbegin(); it != Entries().cend(); ++it)
    EXPECT_TRUE(lending.contains(it.key())) << "stale entry: " << it.key().toStdString();
  // Samples: a setter, a free editor function and a lambda's lend are found; a module of the editor's own is not.
  const std::vector<TSourceFile> sample{
      {QStringLiteral("app/x/W.h"), QStringLiteral("class TfrmW : public QDialog {\n  void SetDtMdW(TDtMdW* dm);\n};\n"
                                                   "void EditRow(TDtMdW& dm, bool append);\n")},
      {QStringLiteral("app/x/W.cpp"),
       QStringLiteral("void TfrmW::actEdtExecute() {\n  EditRow(*FDm, false);\n}\n"
                      "void TfrmW::actInsExecute() {\n  TDtMdW own(nullptr, DtMdObj);\n  EditRow(own, true);\n"
                      "  auto set = [this](TfrmW* e) { e->SetDtMdW(p->DtMdW); };\n}\n"
                      "void TfrmW::Fresh() {\n  TDtMdW dm(nullptr, DtMdObj);\n  SetDtMdW(&dm);\n}\n"
                      "static void HandOver(QWidget* f, TfrmW* p) {\n  if (auto* e = cast(f)) e->SetDtMdW(p->DtMdW);\n}\n")}};
  // The three places expected are the setter's argument *FDm, the lend inside the lambda and the
  // one in the free function. EditRow(own, true) drops out because own is not spelled like a
  // module, and SetDtMdW(&dm) because of its ampersand.
  const QMap<QString, QStringList> found = WindowsLendingTheirModulePlaces(sample);
  EXPECT_EQ(found.value(QStringLiteral("TfrmW")).join(QLatin1Char('|')).toStdString(),
            "app/x/W.cpp:2 EditRow(*FDm)|app/x/W.cpp:7 SetDtMdW(p->DtMdW)|app/x/W.cpp:14 SetDtMdW(p->DtMdW)");
}

// The patient register lends one module to every patient editor: after a
// patient's editor refused a house and was cancelled, "Добавить" still
// stores the new patient.
class FreshVersusUsedRegister : public ExtraNotifTest {
protected:
  void SetUp() override {
    ExtraNotifTest::SetUp();
    ASSERT_TRUE(FPrivDir.isValid());
    // The private directory is a global, so the old value is kept and put back in TearDown(); in
    // between, settings files go to a temporary directory that QTemporaryDir deletes with the
    // fixture.
    FPrevPrivDir = gPrivDir;
    gPrivDir = FPrivDir.path();
  }
  void TearDown() override {
    gPrivDir = FPrevPrivDir;
    ExtraNotifTest::TearDown();
  }
  // The register lists the patient of the code.
  static void List(TfrmPers* w, int prsCd) {
    w->SetSearchKind(1);
    w->rdGrpPrsSearchKindClick();
    w->lEdPrsCd->setText(QString::number(prsCd));
    w->btnSearch->click();
  }
  // What "Добавить" stores for a new patient of that surname; the window is freed.
  QStringList Facts(TfrmPers* w, const QString& surname) {
    List(w, cIvanova);
    // The fact is a difference of counts, because the patient stored through the fresh window
    // stays in the database when the used window is asked. Both should give "new patient rows: 1",
    // though the totals differ.
    const int before = Count(QStringLiteral("PERSON"));
    OnModal<TfrmPersEdt>([&surname](TfrmPersEdt* f) {
      f->dbEdEhPrsSurname->setText(surname);
      f->edPrsName->setText(QStringLiteral("Олег"));
      f->edPrsPatronymic->setText(QStringLiteral("Иванович"));
      f->cmbBxPrsSex->setCurrentIndex(f->cmbBxPrsSex->findText(QStringLiteral("М")));
      f->mEdPrsDtBith->setText(QStringLiteral("03.04.2005"));
      f->actOk->trigger();
      // Still visible means the editor did not accept the data. It is cancelled so that the modal
      // loop ends and the count shows that no patient was stored.
      if (f->isVisible()) f->CancelClick();
    });
    w->PersAction("actPersIns")->trigger();
    // Takes over the window: the caller must not use the pointer after Facts() returns. Window()
    // creates it without a parent, so nothing else frees it.
    delete w;
    return {QStringLiteral("new patient rows: %1").arg(Count(QStringLiteral("PERSON")) - before)};
  }
  TfrmPers* Window() {
    TfrmPers* w = TFormBase::CreateObj<TfrmPers>(nullptr, DtMdObj());
    w->show();
    return w;
  }

  QTemporaryDir FPrivDir;
  QString FPrevPrivDir;
};

TEST_F(FreshVersusUsedRegister, EditorsLeaveTheWindowAsFound) {
  Boxes.SetAnswer(true);  // the cancelled changes are dropped
  // The fresh window is asked and deleted before the used one is opened, so the two do not exist
  // at the same time.
  const QStringList fresh = Facts(Window(), QStringLiteral("Новиков"));
  TfrmPers* used = Window();
  List(used, cPetrov);
  ASSERT_TRUE(used->DtMdPers->IBqryPers->Locate(QStringLiteral("PRS_CD"), cPetrov));
  bool refused = false;
  OnModal<TfrmPersEdt>([&refused](TfrmPersEdt* f) {
    f->ShowPage(2);
    // The house 12- is what brings up the message about the letter range that is asserted below.
    // FrameExit() is called directly, so the check does not depend on the focus really leaving the
    // frame.
    f->frameAddrReg->edHs->setText(QStringLiteral("12-"));
    f->frameAddrReg->FrameExit();
    // Shows just that the callback ran this far; that the house was refused is proved by the
    // message text checked after the editor closes.
    refused = true;
    f->CancelClick();
    if (f->isVisible()) f->reject();
  });
  used->PersAction("actPersEdt")->trigger();
  ASSERT_TRUE(refused);
  EXPECT_TRUE(Boxes.Texts().contains(QStringLiteral("Символ должен быть в диапазоне 'А'..'Я'")))
      << Boxes.Texts().join('|').toStdString();
  EXPECT_EQ(Facts(used, QStringLiteral("Новикова")), fresh) << Boxes.Texts().join('|').toStdString();

  // A patient's account (two entries by hand) and his emergency notifications.
  ExecCommitted({"INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB, PRSACC_DT, PRSACC_SM_DB, PRSACC_DESCR) "
                 "VALUES (100, -1, '01.04.2024', 10, 'Касса 1')",
                 "INSERT INTO PERSACCOUNT (PRS_ID, PRSACC_NMB, PRSACC_DT, PRSACC_SM_DB, PRSACC_DESCR) "
                 "VALUES (100, -2, '02.04.2024', 20, 'Касса 2')"});
  // The ids returned here are the two row keys of the notifications below, while the account rows
  // are found by the entry numbers -1 and -2 inserted above.
  const int first = Store(cPetrov, "01.03.2024", "1", {1});
  const int second = Store(cPetrov, "05.03.2024", "2");
  using A = std::vector<QAction*>;
  TPerson* woman = Woman.get();
  TPerson* man = Man.get();
  // A nullptr in a row means the window has no filter step to repeat. The last function prepares
  // each window with its patient; it captures a plain pointer, and the fixture keeps that person
  // alive for the whole call.
  CompareRows(
      {ListRow<TfrmPersAccount>(
           "TfrmPersAccount", [](TfrmPersAccount* w) -> TDataSet* { return w->DtMdPersAccount()->clDSTmp; },
           [](TfrmPersAccount* w, int nmb) { return w->DtMdPersAccount()->clDSTmp->Locate(QStringLiteral("PRSACC_NMB"), nmb); },
           -1, -2, [](TfrmPersAccount* w) { return A{w->actInsert}; },
           [](TfrmPersAccount* w) { return A{w->actEdit, w->actInsert}; },
           [](TfrmPersAccount* w) { w->actRefresh->trigger(); }, nullptr,
           [woman](TfrmPersAccount* w) { w->SetPerson(woman); }),
       ListRow<TfrmExtraNotif>(
           "TfrmExtraNotif", [](TfrmExtraNotif* w) { return w->dSrc->DataSet(); },
           [](TfrmExtraNotif* w, int id) { return w->dSrc->DataSet()->Locate(QStringLiteral("EXNTF_ID"), id); }, first,
           second, [](TfrmExtraNotif* w) { return A{w->actInsert}; },
           [](TfrmExtraNotif* w) { return A{w->actEdit, w->actInsert}; },
           [](TfrmExtraNotif* w) { w->actRefresh->trigger(); }, nullptr,
           [man](TfrmExtraNotif* w) { w->SetPerson(man); })},
      DtMdObj(), Boxes);
}

// The list windows of the reference books and of the service menu, on the
// services fixture (institutions 1 and 2, a tree of services) with two
// doctors, two cash-register devices and two users added.
class FreshVersusUsedLists : public UslTest {
protected:
  void SetUp() override {
    UslTest::SetUp();
    // The settings are copied whole, because the lines below and the windows' own closing write
    // into this global. TearDown() puts the copy back, so that other tests do not see the changes.
    FKeptPrivVar = *gPrivVar;
    FKeptPrivDir = gPrivDir;
    ASSERT_TRUE(FPrivDir.isValid());
    gPrivDir = FPrivDir.path();
    // The global points to a module the fixture owns, so it is set back to nullptr before the base
    // class is torn down and cannot be left dangling.
    gDtMdRef = Dm.get();
    FPubl.Install();
    gPrivVar->ShowActualUsl = false;
    // The divisions inserted below belong to institution 1, so this has to be the active one for
    // them to be its own.
    gPrivVar->LPUId = 1;
    gPrivVar->UserName = QStringLiteral("SYSDBA");
    // Rows come before those that refer to them: the speciality before the doctors' links, the
    // examination type before its templates. Template 2 has an age row and template 1 has none, so
    // an age list left over from the other template shows in the comparison.
    ExecCommitted({
        "INSERT INTO MEDSPEC (MDSPC_ID, MDSPC_CD_V021, MDSPC_NAME, MDSPC_DT_BEG) VALUES (1, 27, 'Терапия', '01.01.2000')",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_CD_JOIN, PODR_NAME, PODR_NAME_JOIN, PODR_LEV) VALUES "
        "(10, 1, '01', '01', 'Терапевтическое', 'Терапевтическое', 0)",
        "INSERT INTO PODR (PODR_ID, LPU_ID, PODR_CD, PODR_CD_JOIN, PODR_NAME, PODR_NAME_JOIN, PODR_LEV) VALUES "
        "(11, 1, '02', '02', 'Детское', 'Детское', 0)",
        "UPDATE PODR SET PODR_AGE_BEG = 0, PODR_AGE_END = 100",
        "EXECUTE PROCEDURE UPD_PODR_DESCR(10)",
        "EXECUTE PROCEDURE UPD_PODR_DESCR(11)",
        "INSERT INTO MEDEXMTP (MDEXMTP_ID, MDEXMTP_NAME) VALUES (3, 'Периодический')",
        "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_IN_OSSID, TMPLMDEXM_REQ) "
        "VALUES (1, 3, 11, 1, 1, 0)",
        "INSERT INTO TMPLMEDEXM (TMPLMDEXM_ID, MDEXMTP_ID, USL_ID, TMPLMDEXM_GRP_NMB, TMPLMDEXM_IN_OSSID, TMPLMDEXM_REQ) "
        "VALUES (2, 3, 12, 2, 0, 1)",
        "INSERT INTO TMPLMEDEXMAGE (TMPLMDEXM_ID, TMPLMDEXMAGE_SEX, TMPLMDEXMAGE_AGE_BEG, TMPLMDEXMAGE_AGE_END, "
        "TMPLMDEXMAGE_AGE_STEP, TMPLMDEXMAGE_AGE_SET) VALUES (2, 'Ж', 18, 30, 3, '18, 24')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (1, '101', 'Акулова', 'Анна')",
        "INSERT INTO DOCT (DOCT_ID, DOCT_CD, DOCT_SURNAME, DOCT_NAME) VALUES (2, '102', 'Быков', 'Олег')",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (11, 1, 1)",
        "INSERT INTO DOCTSPEC (DOCTSPC_ID, DOCT_ID, MDSPC_ID) VALUES (12, 2, 1)",
    });
    AddCashRegistersAndUsers(Db());
    Boxes = std::make_unique<MsgRecorder>(true);
  }
  void TearDown() override {
    // Released in the reverse order of SetUp(): first the message recorder, then the globals, and
    // the base fixture last.
    Boxes.reset();
    gDtMdRef = nullptr;
    gPrivDir = FKeptPrivDir;
    *gPrivVar = FKeptPrivVar;
    UslTest::TearDown();
  }

  TAppPublObj FPubl;
  TPrivVar FKeptPrivVar;
  QString FKeptPrivDir;
  QTemporaryDir FPrivDir;
  std::unique_ptr<MsgRecorder> Boxes;
};

TEST_F(FreshVersusUsedLists, EditorsLeaveTheWindowAsFound) {
  using A = std::vector<QAction*>;
  // After the name each row gives the data set, the way to go to a row by key, two row keys, the
  // new-record actions, the editors to run, the refresh and, if there is one, the filter step.
  // WithPrints and WithRowLists add the print actions and the lists that hang on the current row.
  // The lists of services and of divisions are located through their modules' own methods, not by
  // a key field.
  const std::vector<TListRow> rows = {
      ListRow<TfrmRefCRM>(
          "TfrmRefCRM", [](TfrmRefCRM* w) -> TDataSet* { return w->DtMdRefCRM()->IBqryCRMDev; }, GoRef<TfrmRefCRM>,
          1, 2, [](TfrmRefCRM* w) { return A{w->actDataSetIns}; }, [](TfrmRefCRM* w) { return A{w->actDataSetEdt}; },
          [](TfrmRefCRM* w) { w->actRefreshDS->trigger(); }),
      ListRow<TfrmUsGrant>(
          "TfrmUsGrant", [](TfrmUsGrant* w) -> TDataSet* { return w->DtMdUsGrant()->IBqryUsGrant; },
          [](TfrmUsGrant* w, int id) { return w->DtMdUsGrant()->IBqryUsGrant->Locate(QStringLiteral("USER_ID"), id); },
          1, 2, [](TfrmUsGrant* w) { return A{w->actUserIns}; }, [](TfrmUsGrant* w) { return A{w->actUserEdt}; },
          [](TfrmUsGrant* w) { w->actRefresh->trigger(); }),
      ListRow<TfrmRefLPU>(
          "TfrmRefLPU", [](TfrmRefLPU* w) -> TDataSet* { return w->DtMdLPU->IBqryLPU; }, GoRef<TfrmRefLPU>, 1, 2,
          [](TfrmRefLPU* w) { return A{w->actLPUIns}; }, [](TfrmRefLPU* w) { return A{w->actLPUEdt}; },
          [](TfrmRefLPU* w) { w->actRefreshDS->trigger(); },
          [](TfrmRefLPU* w) { w->chBxShowLPUActiveClick(); }),
      ListRow<TfrmRefDoct>(
          "TfrmRefDoct", [](TfrmRefDoct* w) -> TDataSet* { return w->DtMdRefDoct->IBqryDoct; }, GoRef<TfrmRefDoct>, 1,
          2, [](TfrmRefDoct* w) { return A{w->actDoctIns}; }, [](TfrmRefDoct* w) { return A{w->actDoctEdt}; },
          [](TfrmRefDoct* w) { w->actRefreshDS->trigger(); },
          [](TfrmRefDoct* w) {
            // The first click changes the filter and the second one restores it, so the list is
            // filtered anew but ends with the box as it was found.
            w->chBxShowActive->click();
            w->chBxShowActive->click();
          }),
      WithRowLists<TfrmRefUsl>(WithPrints<TfrmRefUsl>(ListRow<TfrmRefUsl>(
          "TfrmRefUsl", [](TfrmRefUsl* w) -> TDataSet* { return w->DtMdRefUsl->mtEhUsl; },
          [](TfrmRefUsl* w, int id) { return w->DtMdRefUsl->LocateUsl(id); }, 11, 12,
          [](TfrmRefUsl* w) { return A{w->actUslIns, w->actUslInsChild, w->actUslPriceIns, w->actUslOperIns, w->actUslPodrIns}; },
          [](TfrmRefUsl* w) {
            // Besides editing and copying the service itself, this runs the new-record editors of
            // its prices, operations and divisions, because all of them work on the same lent
            // module.
            return A{w->actUslEdt, w->actUslCopy, w->actUslInsChild, w->actUslPriceIns, w->actUslOperIns, w->actUslPodrIns};
          },
          [](TfrmRefUsl* w) { w->actRefreshDS->trigger(); },
          [](TfrmRefUsl* w) { w->chBxShowDataSetActualClick(); }),
          [](TfrmRefUsl* w) { return A{w->actPrintUslGrp}; }),
          [](TfrmRefUsl* w) {
            // Price and division lists depend on the service selected, so they can stay on the
            // previous service while the main list looks right. They are compared as well.
            return std::vector<TDataSet*>{w->DtMdRefUsl->IBqryUslPrice, w->DtMdRefUsl->IBqryUslPodr};
          }),
      ListRow<TfrmRefPodr>(
          "TfrmRefPodr", [](TfrmRefPodr* w) -> TDataSet* { return w->DtMdRefPodr->mtEhPodr; },
          [](TfrmRefPodr* w, int id) { return w->DtMdRefPodr->LocatePodr(id); }, 10, 11,
          [](TfrmRefPodr* w) { return A{w->actPodrIns, w->actPodrChildIns}; },
          [](TfrmRefPodr* w) { return A{w->actPodrEdt, w->actPodrChildIns}; },
          [](TfrmRefPodr* w) { w->actRefreshDS->trigger(); }),
      WithRowLists<TfrmRefTmplMedExm>(WithPrints<TfrmRefTmplMedExm>(ListRow<TfrmRefTmplMedExm>(
          "TfrmRefTmplMedExm", [](TfrmRefTmplMedExm* w) -> TDataSet* { return w->DtMdRefTmplMedExm->IBqryTmplMedExm; },
          [](TfrmRefTmplMedExm* w, int id) {
            return w->DtMdRefTmplMedExm->IBqryTmplMedExm->Locate(QStringLiteral("TMPLMDEXM_ID"), id);
          },
          1, 2, [](TfrmRefTmplMedExm* w) { return A{w->actAgeIns}; },
          [](TfrmRefTmplMedExm* w) { return A{w->actAgeIns, w->actAgeEdt}; },
          [](TfrmRefTmplMedExm* w) { w->actRefreshDS->trigger(); }),
          [](TfrmRefTmplMedExm* w) { return A{w->actPrint}; }),
          [](TfrmRefTmplMedExm* w) { return std::vector<TDataSet*>{w->DtMdRefTmplMedExm->IBqryTmplMedExmAge}; }),
  };
  CompareRows(rows, DtMdObj(), *Boxes);
}


// The lists of a patient's visit records: contraception and the dispensary
// records, on the visit-records fixture with two of each.
class FreshVersusUsedVisitRecords : public VisitRecordsTest {
protected:
  // The two records of each kind differ: contraception 1 has an end visit and 2 has none, and
  // dispensary record 2 has a planned item while 1 has none. A value carried from one to the other
  // therefore shows. The item is inserted after the record it belongs to.
  void SetUp() override {
    VisitRecordsTest::SetUp();
    ExecCommitted({
        "INSERT INTO PERSCONTR (PRSCNTR_ID, PRS_CD, CNTR_ID, VISMD_CD_BEG, VISMD_CD_END) VALUES (1, 200, 1, 504, 506)",
        "INSERT INTO PERSCONTR (PRSCNTR_ID, PRS_CD, CNTR_ID, VISMD_CD_BEG) VALUES (2, 200, 2, 501)",
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, PRSDSP_HT_REQ, PRSDSP_HT_EXISTS) VALUES (1, 200, 701, 0, 0)",
        "INSERT INTO PERSDISP (PRSDSP_ID, PRS_CD, VISDS_ID_BEG, PRSDSP_HT_REQ, PRSDSP_HT_EXISTS) VALUES (2, 200, 713, 1, 0)",
        "INSERT INTO PERSDISPITM (PRSDSP_ID, PRSDSPITM_DT_PLAN) VALUES (2, '01.06.2024')",
    });
    Person = std::make_unique<TPerson>(DtMdObj());
    Person->SetId(cPrsId);
    // The person is loaded as of the fixture's working date, after the rows are in; if the load
    // fails, the test stops here instead of comparing windows without a patient.
    ASSERT_TRUE(Person->LoadOnDate(cWorkDate));
  }
  void TearDown() override {
    // Released before the base fixture, whose data access object it was made on.
    Person.reset();
    VisitRecordsTest::TearDown();
  }
  std::unique_ptr<TPerson> Person;
};

TEST_F(FreshVersusUsedVisitRecords, EditorsLeaveTheWindowAsFound) {
  using A = std::vector<QAction*>;
  TPerson* person = Person.get();
  const std::vector<TListRow> rows = {
      ListRow<TfrmPersContr>(
          "TfrmPersContr", [](TfrmPersContr* w) -> TDataSet* { return w->DtMdPersContr()->IBqryPersContr(); },
          [](TfrmPersContr* w, int id) { return w->DtMdPersContr()->IBqryPersContr()->Locate(QStringLiteral("PRSCNTR_ID"), id); },
          1, 2, [](TfrmPersContr* w) { return A{w->actDataSetInsert}; },
          [](TfrmPersContr* w) { return A{w->actDataSetEdit}; }, [](TfrmPersContr* w) { w->actDataSetRefresh->trigger(); },
          nullptr,
          [](TfrmPersContr* w) {
            // This window takes the patient and the visit as keys rather than a person object, and
            // its editing is switched on explicitly before its editors are run.
            w->SetPrsCd(cPrsId);
            w->SetVisMdCd(cVisMdId);
            w->SetEdtEnabled(true);
          }),
      WithRowLists<TfrmPersDsp>(ListRow<TfrmPersDsp>(
          "TfrmPersDsp", [](TfrmPersDsp* w) -> TDataSet* { return w->DtMdPersDsp()->IBqryPersDsp(); },
          [](TfrmPersDsp* w, int id) { return w->DtMdPersDsp()->IBqryPersDsp()->Locate(QStringLiteral("PRSDSP_ID"), id); },
          1, 2, [](TfrmPersDsp* w) { return A{w->grpPrsDsp.Ins, w->grpPrsDspItm.Ins, w->grpPrsDspDS.Ins}; },
          [](TfrmPersDsp* w) { return A{w->grpPrsDsp.Edt, w->grpPrsDspItm.Edt, w->grpPrsDspItm.Ins, w->grpPrsDspDS.Ins}; },
          [](TfrmPersDsp* w) { w->actRefreshDS->trigger(); }, nullptr,
          [person](TfrmPersDsp* w) { w->SetPerson(person); }),
          [](TfrmPersDsp* w) {
            return std::vector<TDataSet*>{w->DtMdPersDsp()->IBqryPrsDspItm(), w->DtMdPersDsp()->IBqryPrsDspDS()};
          }),
  };
  CompareRows(rows, DtMdObj(), *Boxes);
}


// On the sick-leave fixture: the certificates, the journal of all patients
// and a patient's list, on the journal's cases of March; a patient's
// dependants and representatives.
class FreshVersusUsedHospSheet : public HospSheetJournalTest {};

TEST_F(FreshVersusUsedHospSheet, EditorsLeaveTheWindowAsFound) {
  using A = std::vector<QAction*>;
  MsgRecorder boxes;
  // Builds the same row for the journal and for a patient's list; they differ in the person, the
  // two cases and the editors. The editors parameter is a plain function pointer, so the lambdas
  // passed for it must capture nothing.
  const auto row = [](const char* name, TPerson* person, int at, int other, A (*editors)(TfrmHospSheet*)) {
    TListRow r = ListRow<TfrmHospSheet>(
        name, [](TfrmHospSheet* w) -> TDataSet* { return w->DtMd()->IBqryHspShSl; },
        [](TfrmHospSheet* w, int id) { return w->DtMd()->IBqryHspShSl->Locate(QStringLiteral("HSPSH_ID"), id); }, at,
        other, [](TfrmHospSheet* w) { return A{w->actIns, w->actCopyIns, w->actDublIns}; },
        editors, [](TfrmHospSheet* w) { w->actRefresh->trigger(); }, nullptr,
        [person](TfrmHospSheet* w) { w->SetPerson(person); });
    // Both dates of the saved period are emptied before a close, and Saved reads them after it.
    // Without this the period stored by the previous window could pass for the one this window
    // saved.
    r.ClearSaved = [] { gPrivVar->HspLstDtBeg = gPrivVar->HspLstDtEnd = QDate(); };
    // The callbacks receive a plain QWidget; the cast holds because this row creates TfrmHospSheet
    // windows and no others.
    r.Prints = [](QWidget* w) { return A{static_cast<TfrmHospSheet*>(w)->actPrm}; };
    r.RowLists = [](QWidget* w) {
      TDtMdHospSheet* dm = static_cast<TfrmHospSheet*>(w)->DtMd();
      // The certificates, copies and duplicates of the selected case are lists of their own, so
      // each is compared along with the list of cases.
      return std::vector<TDataSet*>{dm->IBqryHspSh, dm->IBqryHspShCopy, dm->IBqryHspShDubl};
    };
    r.Saved = [] { return DateToStr(gPrivVar->HspLstDtBeg) + QStringLiteral(" - ") + DateToStr(gPrivVar->HspLstDtEnd); };
    return r;
  };
  // The journal's editors run on the case with a copy, the patient's on her other case.
  // ("Добавить продолжение" goes to the last certificate of its case, so it is not among them.)
  // The dependants of patient 100 (300 and 301) and the representatives of 300 (100 and 200),
  // both on the patient module of their opener.
  ExecCommitted({"INSERT INTO FAMREL (FAMREL_ID, FAMREL_NAME, FAMREL_CD_HSPSH) VALUES (2, 'Отец', '39')",
                 "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (301, 100, 1)",
                 "INSERT INTO PERSPAR (PRS_CD, PRS_CD_PAR, FAMREL_ID) VALUES (300, 200, 2)"});
  // Both modules are lent to the windows by address, so they are declared here to outlive the
  // comparison below. Each must hold its loaded person first: 100 as the parent whose dependants
  // are listed, 300 as the child whose representatives are listed.
  TDtMdPers parent(nullptr, DtMdObj());
  parent.Person->SetId(100);
  ASSERT_TRUE(parent.Person->LoadOnDate(QDate(2024, 6, 1)));
  TDtMdPers child(nullptr, DtMdObj());
  child.Person->SetId(300);
  ASSERT_TRUE(child.Person->LoadOnDate(QDate(2024, 6, 1)));
  // Works through the common base of both windows and asks for the data set at each call, so it
  // follows whatever data set the source has at that moment.
  const auto links = [](TfrmPersProp* w) { return w->dSrcActive->DataSet(); };
  // The key differs by window because one side of the link is fixed. The dependants of 100 differ
  // in PRS_CD (300 and 301), and the representatives of 300 differ in PRS_CD_PAR (100 and 200).
  // The lambda keeps just the pointer, which is enough for a string literal.
  const auto go = [](const char* key) {
    return [key](TfrmPersProp* w, int id) { return w->dSrcActive->DataSet()->Locate(QLatin1String(key), id); };
  };
  // The insert runs after the edit, so the window has also been through a cancelled new record
  // before its facts are taken.
  const auto edit = [](TfrmPersProp* w) { return A{w->actEdit, w->actInsert}; };
  const auto refresh = [](TfrmPersProp* w) { w->actRefresh->trigger(); };
  CompareRows({ListRow<TfrmPersChild>("TfrmPersChild", links, go("PRS_CD"), 300, 301,
                                      [](TfrmPersChild* w) { return A{w->actInsert}; }, edit, refresh, nullptr,
                                      [&parent](TfrmPersChild* w) { w->SetDtMdPers(&parent); }),
               ListRow<TfrmPersRepres>("TfrmPersRepres", links, go("PRS_CD_PAR"), 100, 200,
                                       [](TfrmPersRepres* w) { return A{w->actInsert}; }, edit, refresh, nullptr,
                                       [&child](TfrmPersRepres* w) { w->SetDtMdPers(&child); })},
              DtMdObj(), boxes);
  // The same window class is compared twice, because the journal and a patient's list are set up
  // with different persons and could keep different things from their editors.
  CompareRows({row("TfrmHospSheet, the journal", All.get(), 1, 4,
                   [](TfrmHospSheet* w) { return A{w->actEdt, w->actCopyEdt, w->actDublIns}; }),
               row("TfrmHospSheet, a patient's list", Person.get(), 1, 3,
                   [](TfrmHospSheet* w) { return A{w->actEdt, w->actCopyIns, w->actDublIns}; })},
              DtMdObj(), boxes);
}

}  // namespace
