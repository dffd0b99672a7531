/*
 * Extends the single-list window to a list of groups with detail lists next to it or below it. The
 * descriptors at the top define both levels, and the detail ones name the group key as their
 * MasterField. The constructor lets the base class build its window, moves the grid into a
 * splitter, adds a data set, grid and source for each detail, and opens the module again.
 * Afterwards FocusChanged points dSrc at the list in use, which redirects the navigator and keys
 * of the base window. The four detail vectors run in parallel: one index stands for the same
 * detail in all of them.
 */
#include "DoctorGroupBook.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QSplitter>
#include <QVBoxLayout>

#include "DBGridEh.h"
#include "DMDoctorBook.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "IBQuery.h"

namespace {
// Makes the descriptor of a group table with a key and a name. The key is also the sort order, a
// required field and the value put into the delete question. A null checkLabel leaves CheckField
// and CheckLabel unset, as the PKZNPRGR groups do.
TDoctorBookDescr GroupsOf(const char* table, const char* key, const char* name, const char* keyTitle,
                          const char* nameTitle, int varType, const char* checkLabel, const char* question) {
  TDoctorBookDescr d;
  d.Table = QString::fromLatin1(table);
  d.Key = d.Order = QString::fromLatin1(key);
  d.Columns = {d.Key, QString::fromLatin1(name)};
  d.Shown = {{d.Key, QString::fromUtf8(keyTitle)}, {QString::fromLatin1(name), QString::fromUtf8(nameTitle)}};
  d.KeyVarType = varType;
  if (checkLabel) {
    d.CheckField = d.Key;
    d.CheckLabel = QString::fromUtf8(checkLabel);
  }
  d.Required = {d.Key};
  d.Question = QString::fromUtf8(question);
  d.QuestionFields = {d.Key};
  return d;
}

const TDoctorBookDescr& PkzNPRGroups() {
  static const TDoctorBookDescr d = [] {
    TDoctorBookDescr g = GroupsOf("PKZNPRGR", "PKZNPRGR_CD", "PKZNPRGR_NAME", "КодГруппы", "НаименованиеГруппы", 0,
                                  nullptr, "Удалить запись с КодГруппы: %1 ?");
    g.RefreshShortcut = false;
    g.Template = QStringLiteral("PkzNPRLstR1.fr3");
    g.RepLink = QStringLiteral("frxDBDSPkzNPRGr");
    return g;
  }();
  return d;
}
const TDoctorBookDescr& PkzNPRItems() {
  static const TDoctorBookDescr d = [] {
    TDoctorBookDescr i;
    i.Table = QStringLiteral("PKZNPR");
    // The id and the group code belong to the row but not to Shown, so the grid has no column for
    // them.
    i.Columns = {"PKZNPR_ID", "PKZNPRGR_CD", "PKZNPR_AGE_EXT", "PKZNPR_NAME"};
    i.Shown = {{"PKZNPR_AGE_EXT", "Возраст"}, {"PKZNPR_NAME", "НаименованиеПоказателя"}};
    i.Key = QStringLiteral("PKZNPR_ID");
    i.Order = QStringLiteral("PKZNPR_AGE_EXT");
    i.Generator = QStringLiteral("GEN_PKZNPR_ID");
    i.MasterField = QStringLiteral("PKZNPRGR_CD");
    i.Question = QStringLiteral("Удалить запись с ИдПоказ: %1 ?");
    i.QuestionFields = {i.Key};
    i.AgeFields = {QStringLiteral("PKZNPR_AGE_EXT")};
    i.Name = QStringLiteral("IBDSPkzNPR");
    i.RepLink = QStringLiteral("frxDBDSPkzNPR");
    return i;
  }();
  return d;
}
const TDoctorBookDescr& PkzNPR46Groups() {
  static const TDoctorBookDescr d = [] {
    TDoctorBookDescr g = GroupsOf("PKZNPR46GR", "PKZNPR46GR_CD", "PKZNPR46GR_NAME", "Код", "Наименование", 2, "Код",
                                  "Удалить запись с Код: %1 ?");
    g.Template = QStringLiteral("PkzNPR46LstR1.fr3");
    g.RepLink = QStringLiteral("frxDBDSPkzNPR46Gr");
    return g;
  }();
  return d;
}
// Describes one half of PKZNPR46, split by norma: 1 gives the Pos list, 0 the Neg list. The filter
// and the default must use the same value. With norma 1 the list selects PKZNPR46_NORMA = 1 and a
// new row starts with 1, so it belongs to the list it was entered in.
TDoctorBookDescr PkzNPR46Items(int norma) {
  TDoctorBookDescr i;
  i.Table = QStringLiteral("PKZNPR46");
  i.Columns = {"PKZNPR46_ID", "PKZNPR46GR_CD", "PKZNPR46_AGE_EXT", "PKZNPR46_NMB", "PKZNPR46_NAME", "PKZNPR46_NORMA"};
  i.Shown = {{"PKZNPR46_AGE_EXT", "Возраст"}, {"PKZNPR46_NMB", "№"}, {"PKZNPR46_NAME", "Наименование"}};
  i.Key = QStringLiteral("PKZNPR46_ID");
  i.Order = QStringLiteral("PKZNPR46_AGE_EXT, PKZNPR46_NMB");
  i.Generator = QStringLiteral("GEN_PKZNPR46_ID");
  i.MasterField = QStringLiteral("PKZNPR46GR_CD");
  i.Filter = QStringLiteral("PKZNPR46_NORMA = %1").arg(norma);
  i.Defaults = {{QStringLiteral("PKZNPR46_NORMA"), norma}};
  i.Required = {"PKZNPR46GR_CD", "PKZNPR46_AGE_EXT", "PKZNPR46_NMB", "PKZNPR46_NORMA"};
  // The two markers match the two question fields in order: age first, then number.
  i.Question = QStringLiteral("Удалить запись с Возраст: %1 и № %2 ?");
  i.QuestionFields = {"PKZNPR46_AGE_EXT", "PKZNPR46_NMB"};
  i.AgeFields = {QStringLiteral("PKZNPR46_AGE_EXT")};
  // Both halves are details of the same window, so their data set names and report links have to
  // differ.
  i.Name = norma ? QStringLiteral("IBDSPkzNPR46Pos") : QStringLiteral("IBDSPkzNPR46Neg");
  i.RepLink = norma ? QStringLiteral("frxDBDSPkzNPR46Pos") : QStringLiteral("frxDBDSPkzNPR46Neg");
  return i;
}
// The window is given the address of a descriptor, so each half needs a static object of its own
// and not a temporary.
const TDoctorBookDescr& PkzNPR46Pos() {
  static const TDoctorBookDescr d = PkzNPR46Items(1);
  return d;
}
const TDoctorBookDescr& PkzNPR46Neg() {
  static const TDoctorBookDescr d = PkzNPR46Items(0);
  return d;
}
const TDoctorBookDescr& PkzPovGroups() {
  static const TDoctorBookDescr d = [] {
    TDoctorBookDescr g = GroupsOf("PKZPOVGR", "PKZPOVGR_ID", "PKZPOVGR_NAME", "ИдПоказ", "Наименование", 3, "ИдПоказ",
                                  "Удалить запись с ИдПоказ: %1 ?");
    g.Template = QStringLiteral("PkzPovLstR1.fr3");
    g.RepLink = QStringLiteral("frxDBDSPkzPovGr");
    return g;
  }();
  return d;
}
// Splits PKZPOV by norma in the same way as PkzNPR46Items, with the filter and the default again
// holding the same value. The id is shown here, but read-only, because it has a generator.
TDoctorBookDescr PkzPovItems(int norma) {
  TDoctorBookDescr i;
  i.Table = QStringLiteral("PKZPOV");
  i.Columns = {"PKZPOV_ID", "PKZPOVGR_ID", "PKZPOV_NAME", "PKZPOV_NORMA"};
  i.Shown = {{"PKZPOV_NAME", "Наименование"}, {"PKZPOV_ID", "Ид"}};
  i.ReadOnly = {QStringLiteral("PKZPOV_ID")};
  i.Key = QStringLiteral("PKZPOV_ID");
  i.Order = QStringLiteral("PKZPOV_NAME");
  i.Generator = QStringLiteral("GEN_PKZPOV_ID");
  i.MasterField = QStringLiteral("PKZPOVGR_ID");
  i.Filter = QStringLiteral("PKZPOV_NORMA = %1").arg(norma);
  i.Defaults = {{QStringLiteral("PKZPOV_NORMA"), norma}};
  i.Name = norma ? QStringLiteral("IBDSPkzPovPos") : QStringLiteral("IBDSPkzPovNeg");
  i.RepLink = norma ? QStringLiteral("frxDBDSPkzPovPos") : QStringLiteral("frxDBDSPkzPovNeg");
  return i;  // deleted without a question
}
const TDoctorBookDescr& PkzPovPos() {
  static const TDoctorBookDescr d = PkzPovItems(1);
  return d;
}
const TDoctorBookDescr& PkzPovNeg() {
  static const TDoctorBookDescr d = PkzPovItems(0);
  return d;
}
}  // namespace

TfrmDoctorGroupBook::TfrmDoctorGroupBook(QWidget* owner, const TDoctorBookDescr& groups, const QString& groupsCaption,
                                         const std::vector<TDetail>& details, bool side)
    : TfrmDoctorBook(owner, groups) {
  resize(820, 507);
  auto* split = new QSplitter(side ? Qt::Horizontal : Qt::Vertical, this);
  // The splitter takes the place of the grid between tool bar and status bar; the grid itself
  // moves into the group box below.
  layout()->replaceWidget(dbgEh, split);
  grBxGroups = new QGroupBox(groupsCaption, split);
  auto* gl = new QVBoxLayout(grBxGroups);
  gl->addWidget(dbgEh);
  auto* detailBox = new QWidget(split);
  // The details are laid out across the direction of the splitter. With side set, the groups stand
  // on the left and the details are stacked on the right; without it, the groups are on top and
  // the details stand side by side below.
  auto* dl = new QBoxLayout(side ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, detailBox);
  dl->setContentsMargins(0, 0, 0, 0);
  // The base constructor has already opened the group list. It is closed while the details are
  // added and opened again by Open() below.
  DtMd->IBDS->Close();
  for (const TDetail& d : details) {
    TIBDataSet* ds = DtMd->AddDetail(*d.Descr);
    auto* box = new QGroupBox(d.Caption, detailBox);
    auto* bl = new QVBoxLayout(box);
    auto* grid = new TDBGridEh(box);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* src = new TDataSource(ds);
    grid->BindColumns(src, d.Descr->Shown);
    for (const QString& f : d.Descr->ReadOnly) grid->Column(f).ReadOnly = true;
    grid->ApplyColumns();
    bl->addWidget(grid, 1);
    QLabel* name = nullptr;
    if (!d.NameField.isEmpty()) {
      name = new QLabel(box);
      name->setWordWrap(true);
      bl->addWidget(name);
      // The handler outlives this constructor, while the details vector may be a temporary of the
      // caller, so the field name is copied. An empty or closed list clears the label, so no text
      // of an earlier row remains.
      const QString field = d.NameField;
      src->OnDataChange = [name, ds, field](TDataSource*, TField*) {
        name->setText(ds->Active() && !ds->IsEmpty() ? ds->FieldByName(field)->AsString() : QString());
      };
    }
    dl->addWidget(box);
    grBxDetails.push_back(box);
    dbgEhDetails.push_back(grid);
    dSrcDetails.push_back(src);
    // Null for a detail without a label, which keeps the indexes of the vectors aligned.
    lblNames.push_back(name);
  }
  // Replaces the result of the first open, so AllowShow() answers for the list as opened with its
  // details.
  Opened = DtMd->Open();
  // The signal covers the whole application, so FocusChanged has to sort out widgets of other
  // windows.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

TfrmDoctorGroupBook::~TfrmDoctorGroupBook() {
  // Runs while the child widgets still exist. The handlers hold pointers to labels and are cleared
  // first; the grids then release their sources before these are deleted.
  for (size_t i = 0; i < dSrcDetails.size(); ++i) {
    dSrcDetails[i]->OnDataChange = nullptr;
    dbgEhDetails[i]->SetDataSource(nullptr);
    delete dSrcDetails[i];
  }
}

// Entering a frame makes its list the one the navigator and the keys serve; leaving it posts that list.
void TfrmDoctorGroupBook::FocusChanged(QWidget* now) {
  // Moving to another window, or losing the focus altogether, changes nothing and posts nothing.
  // The same holds for a widget outside the frames, such as one in the tool bar, so the navigator
  // goes on serving the list last entered.
  if (!now || now->window() != this) return;
  TDataSet* target = nullptr;
  if (grBxGroups->isAncestorOf(now)) target = DtMd->IBDS;
  for (size_t i = 0; i < grBxDetails.size(); ++i)
    if (grBxDetails[i]->isAncestorOf(now)) target = dSrcDetails[i]->DataSet();
  if (!target || target == dSrc->DataSet()) return;
  TDataSet* left = dSrc->DataSet();
  // The list being left is posted before dSrc moves on. Guarded reports a failed post and returns,
  // so the switch below takes place in either case. Printing is not affected by the switch,
  // because it works on DtMd->IBDS.
  Guarded([left] { DataSetPostIfEdit(left); });
  dSrc->SetDataSet(target);
}

// One detail without caption or label, placed under the groups.
TfrmPkzNPR::TfrmPkzNPR(QWidget* o)
    : TfrmDoctorGroupBook(o, PkzNPRGroups(), QStringLiteral("Группа показателей"), {{QString(), &PkzNPRItems(), QString()}},
                          false) {}
// The groups stand on the left, with the norm list above the deviation list on the right. Names
// can be longer than a column, so the full text of the current row appears under its grid.
TfrmPkzNPR46::TfrmPkzNPR46(QWidget* o)
    : TfrmDoctorGroupBook(o, PkzNPR46Groups(), QStringLiteral("Группа показателей"),
                          {{QStringLiteral("Норма"), &PkzNPR46Pos(), QStringLiteral("PKZNPR46_NAME")},
                           {QStringLiteral("Отклонение"), &PkzNPR46Neg(), QStringLiteral("PKZNPR46_NAME")}},
                          true) {}
// The same pair of lists, but side by side under the groups.
TfrmPkzPov::TfrmPkzPov(QWidget* o)
    : TfrmDoctorGroupBook(o, PkzPovGroups(), QStringLiteral("Группа показателей"),
                          {{QStringLiteral("Норма"), &PkzPovPos(), QStringLiteral("PKZPOV_NAME")},
                           {QStringLiteral("Отклонение"), &PkzPovNeg(), QStringLiteral("PKZPOV_NAME")}},
                          false) {}
