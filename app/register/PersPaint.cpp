// The register window: how the patient grid and the policy grid paint
// their rows, and the picture of the "Ист" column.
#include "Pers.h"

#include "DBGridEh.h"
#include "DMImage.h"
#include "DMPers.h"
#include "DataSet.h"
#include "DataSetModel.h"
#include "IBQuery.h"
#include "VarUtils.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
const QColor clMaroon(128, 0, 0);
const QColor clIdntErrBack(255, 255, 204);

bool Set(const QVariant& v) { return !VarIsClear(v); }

// An identification code that marks an error: set and not 200.
bool IdntError(const QVariant& v) { return Set(v) && VarToStr(v).trimmed() != QLatin1String("200"); }

bool IsDspColumn(const QString& fieldName) { return fieldName.compare(QLatin1String("C_PRSDSP_EXISTS"), Qt::CaseInsensitive) == 0; }

}  // namespace

// Picks the look of one cell; later rules override earlier ones. A patient with an ended
// attachment date gets maroon, a date of death turns it red, and an identification error then
// makes it black on pale yellow. So a dead patient with code 500 is shown black on yellow, not
// red. The focused cell returns early with the standard look.
TPersCellStyle PersCellStyle(const TPersRowState& row, bool focused, const QString& fieldName) {
  TPersCellStyle s;
  const QString status = VarToStr(row.RecStatus).trimmed();
  const bool dsp = IsDspColumn(fieldName);
  // Counts when the value is exactly 1; unset or any other number leaves the flag off.
  const bool dspFlag = Set(row.PrsdspIdExists) && VarToIntDef(row.PrsdspIdExists, 0) == 1;
  const bool plain = !Set(row.PrsuchDtEnd) && !Set(row.PrsDtDeath) && status != QLatin1String("A") &&
                     status != QLatin1String("D") && !IdntError(row.PrsIdntErrCd) && !(dsp && dspFlag);
  if (focused || plain) return s;
  s.Standard = false;
  if (Set(row.PrsuchDtEnd)) s.Font = clMaroon;
  if (Set(row.PrsDtDeath)) s.Font = Qt::red;
  // Both flags compare the same status, so a row is struck out for "D" or italic for "A", not
  // both.
  s.StrikeOut = status == QLatin1String("D");
  s.Italic = status == QLatin1String("A");
  if (IdntError(row.PrsIdntErrCd)) {
    s.Font = Qt::black;
    s.Background = clIdntErrBack;
  }
  // Adds a strike-out in this column alone, and does not undo the one set for status "D".
  if (dsp && dspFlag && !Set(row.PrsIdDsp)) s.StrikeOut = true;
  return s;
}

// The end date itself still counts as valid: with today 10.03, an end on 10.03 gives false and one
// on 09.03 gives true. Unset or unreadable dates count as not ended.
bool PersInsRowEnded(const QVariant& dtEnd, const QDate& today) {
  if (!Set(dtEnd)) return false;
  const QDate d = dtEnd.toDate();
  return d.isValid() && d < today;
}

// SPACE is used for a count of exactly 1; an unset count, 0 or 2 and more all give DOCSTACK.
QString PersHistImageName(const QVariant& prsHistCnt) {
  return Set(prsHistCnt) && VarToIntDef(prsHistCnt, 0) == 1 ? QStringLiteral("SPACE") : QStringLiteral("DOCSTACK");
}

void TfrmPers::SetupPersGrid() {
  dbgPers->SetReadOnly(true);
  dbgPers->setAlternatingRowColors(true);
  QPalette pal = dbgPers->palette();
  pal.setColor(QPalette::AlternateBase, pal.color(QPalette::Button));
  dbgPers->setPalette(pal);
  dbgPers->SetDataSource(DtMdPers->dSrcPers);
  ShowGridColumns(dbgPers, {{"PRS_CD", "Код пациента"},
                            {"PRS_SURNAME", "Фамилия"},
                            {"PRS_NAME", "Имя"},
                            {"PRS_PATRONYMIC", "Отчество"},
                            {"PRS_SEX", "Пол"},
                            {"PRS_DT_BITH", "Дата рождения"},
                            {"PRS_AGE", "Возр"},
                            {"PRS_IDNT_ERR_CD", "Код идент"},
                            {"PRS_ID_TFOMS", "Код ТФОМС"},
                            {"C_PRSDSP_EXISTS", "ДУ"},
                            {"C_PRSDSPNABL_EXISTS", "ДН"},
                            {"PRSHIST_CNT", "Ист"}});
  dbgPers->Column(QStringLiteral("C_PRSDSPNABL_EXISTS")).Ellipsis = true;
  connect(dbgPers, &TDBGridEh::EditButtonClick, this, [this](TField* field) {
    if (field && field->FieldName() == QLatin1String("C_PRSDSPNABL_EXISTS")) dbgPersDnEditButtonClick();
  });
  dbgPers->OnGetCellParams = [](TDBGridEh* grid, int row, TField* field, TDBGridEh::TCellParams& p) {
    TDataSet* ds = field->DataSet();
    // Reads the row being painted, not the dataset's current record, so painting needs no cursor
    // movement. A field missing from the query yields an empty value.
    auto v = [ds, row](const char* name) {
      TField* f = ds->FindField(QLatin1String(name));
      return f ? ds->RowValue(row, f->Index()) : QVariant();
    };
    const QModelIndex cur = grid->currentIndex();
    // Row and column must both match, so the other cells of the current row keep their colours.
    const bool focused = cur.isValid() && cur.row() == row && grid->DataModel()->ColumnField(cur.column()) == field;
    const TPersCellStyle s = PersCellStyle({v("PRSUCH_DT_END"), v("PRS_DT_DEATH"), v("REC_STATUS"),
                                            v("PRS_IDNT_ERR_CD"), v("PRSDSP_ID_EXISTS"), v("PRS_ID_DSP")},
                                           focused, field->FieldName());
    if (s.Standard) return;
    // An invalid colour means "not chosen": a row that is merely struck out or italic keeps the
    // grid's own text colour and background.
    if (s.Font.isValid()) p.Text = s.Font;
    if (s.Background.isValid()) p.Background = s.Background;
    p.Font.setStrikeOut(s.StrikeOut);
    p.Font.setItalic(s.Italic);
  };
  // Title clicks order the fetched rows by the first seven columns, while the grid has rows.
  connect(dbgPers->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int section) {
    // sectionPressed comes before the click is completed, so the flag is up to date when the grid
    // handles the click. The position is the visual one: a column dragged to place 6 can be
    // sorted, one dragged to place 7 can't.
    TDataSet* ds = DtMdPers->IBqryPers;
    dbgPers->SortOnTitleClick =
        ds->Active() && !ds->IsEmpty() && dbgPers->horizontalHeader()->visualIndex(section) < 7;
  });
}

void TfrmPers::BindHistColumn() { SetGridImageColumn(dbgPers, QStringLiteral("PRSHIST_CNT"), PersHistImageName); }
