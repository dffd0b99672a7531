// TDtMdOssidRslt: the runs that write block records: the block DBF in
// layout A (or the persons DBF of dental prosthetics) and in layout B, and
// the registry XML pair.
#include "DMOssidRslt.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "DMFileDBF.h"
#include "DMMsgLog.h"
#include "DMXML.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "Indic.h"
#include "OssidRsltSql.h"
#include "OutFileSet.h"
#include "VarUtils.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <tuple>

namespace {
// The block rows of a run in the record layout of the XML writer.
void DefineRecDS(TDtMdXML& xml, TClientDataSet& rec) {
  if (!xml.CreateRecDataSet(&rec)) throw Exception(xml.LastError());
}

// The account sum as a currency amount: four decimals.
double Currency(double value) { return std::round(value * 10000.0) / 10000.0; }

// Heads that build the same output dataset: every field but the account
// sum (the XML run replaces it by the dataset's total).
bool SameOutputHead(const TOssidAccSetParams& a, const TOssidAccSetParams& b) {
  const auto fields = [](const TOssidAccSetParams& h) {
    return std::tie(h.OssidHdIdFrom, h.OssidHdIdTo, h.DtBeg, h.DtEnd, h.TppCd, h.OssidAccId, h.AccCnt, h.FmtOutId,
                    h.AddrFmtId, h.AddrTpId, h.RgnCd, h.AccNmb, h.AccDt, h.FileName, h.FileNamePref, h.PlatReq,
                    h.CntrctTpId, h.CntrctId, h.CustInscCde, h.CorrUslSmReq, h.AccPrice, h.RgnOkato, h.AccIdList,
                    h.UslIdSet);
  };
  return fields(a) == fields(b);
}
}  // namespace

TDtMdOssidRslt::TSharedOutput::TSharedOutput(TDtMdOssidRslt& module)
    : FModule(module), FOuter(module.FShareOutput) {
  FModule.FShareOutput = true;
}

TDtMdOssidRslt::TSharedOutput::~TSharedOutput() {
  FModule.FShareOutput = FOuter;
  if (!FOuter) FModule.CloseOutputDS();
}

bool TDtMdOssidRslt::RunOutputDS(double& total, bool check) {
  if (FShareOutput && FKeptOutput && clDSReestr.Active() && SameOutputHead(FKeptHead, FAccHead)) {
    // The state it was built on is compared by the run's closing check (a
    // run without one compares here): a commit since the build refuses the
    // run, which then drops the kept dataset.
    if (check) CheckOutputState();
    total = FKeptTotal;
    return true;
  }
  FKeptBlockA.reset();
  if (!BuildOutputDS(clDSReestr, total, check)) return false;
  if (FShareOutput) {
    FKeptOutput = true;
    FKeptHead = FAccHead;
    FKeptTotal = total;
  }
  return true;
}

TClientDataSet& TDtMdOssidRslt::RunBlockRowsA(TDtMdXML& xml, TClientDataSet& own) {
  const bool share = FShareOutput && FKeptOutput;
  if (share && FKeptBlockA) return *FKeptBlockA;
  // Rows built for sharing live with the kept dataset, dropped with it.
  std::unique_ptr<TClientDataSet> kept = share ? std::make_unique<TClientDataSet>() : nullptr;
  TClientDataSet& rec = kept ? *kept : own;
  DefineRecDS(xml, rec);
  if (!FillBlockRowsRecOMS(clDSReestr, rec, FRunBlock)) throw Exception(FLastError);
  if (kept) FKeptBlockA = std::move(kept);
  return rec;
}

void TDtMdOssidRslt::EndRunOutputDS(bool ok) {
  if (!FShareOutput || !ok) CloseOutputDS();
}

bool TDtMdOssidRslt::WriteDbfTfoms(const QString& folder) { return WriteBlockDbfRun(folder, false); }

bool TDtMdOssidRslt::WriteDbfMiac(const QString& folder) { return WriteBlockDbfRun(folder, true); }

bool TDtMdOssidRslt::WriteBlockDbfRun(const QString& folder, bool layoutB) {
  TRunIndic indic(QStringLiteral("Подготовка файла DBF..."), 2);
  const bool ok = Guarded([&] {
    const int fmt = FAccHead.FmtOutId;
    if (layoutB ? !(fmt == 0 || fmt == 4) : !(fmt == 0 || fmt == 2 || fmt == 4 || fmt == 5 || fmt == 8))
      throw Exception(layoutB ? QStringLiteral("Для указанного формата Файл не формируется.")
                              : QStringLiteral("Для выбранного формата Файл не формируется."));
    CheckTarget(folder, FAccHead.FileName);
    double total = 0;
    // The block rows read the registry too: their run checks its state
    // once, after them.
    const bool blockRows = layoutB || fmt != 2;
    if (!RunOutputDS(total, !blockRows)) throw Exception(FLastError);
    indic.Step();
    if (clDSReestr.IsEmpty()) throw Exception(QStringLiteral("Нет данных для подготовки файла."));
    if (!blockRows) {
      if (!WritePrsDbf(folder, FAccHead.FileName)) throw Exception(FLastError);
    } else {
      TDtMdXML xml;
      TClientDataSet own;
      if (layoutB) {
        DefineRecDS(xml, own);
        if (!FillBlockRowsRecFOMSPMH(clDSReestr, own, FRunBlock)) throw Exception(FLastError);
      }
      TClientDataSet& rec = layoutB ? own : RunBlockRowsA(xml, own);
      // The state is read while the file is written; the file is put in
      // place when both are done and nothing has changed.
      TStateCheck check(*this);
      TOutFileSet files;
      TWholeFile& file = files.AddFile(QDir(folder).filePath(FAccHead.FileName + QStringLiteral(".DBF")));
      TDtMdFileDBF dbf;
      if (!dbf.WriteBlockDbfFile(file, &rec, layoutB)) throw Exception(dbf.LastError());
      check.End();
      files.Commit();
    }
    indic.Step();
  });
  EndRunOutputDS(ok);
  return ok;
}

QString TDtMdOssidRslt::XmlFileBase(bool cases) const {
  const QString base = FAccHead.FileName.toUpper();
  if (!cases) return QStringLiteral("L") + base;
  return VarIsClear(FAccHead.FileNamePref) ? base : VarToStr(FAccHead.FileNamePref) + base;
}

bool TDtMdOssidRslt::WriteXmlTfoms(const QString& folder) {
  TRunIndic indic(QStringLiteral("Подготовка файла XML..."), 2);
  QStringList errors;
  const bool ok = Guarded([&] {
    if (!IsXmlOutFmt()) throw Exception(QStringLiteral("Файл XML для выбранного формата не формируется."));
    CheckTarget(folder, FAccHead.FileName);
    const QString fileH = QDir(folder).filePath(XmlFileBase(true) + QStringLiteral(".XML"));
    const QString fileL = QDir(folder).filePath(XmlFileBase(false) + QStringLiteral(".XML"));
    CheckOutFileName(QFileInfo(fileH).fileName());
    double total = 0;
    if (!RunOutputDS(total, false)) throw Exception(FLastError);
    FAccHead.AccSm = total;
    indic.Step();
    if (clDSReestr.IsEmpty()) throw Exception(QStringLiteral("Нет данных для подготовки файла."));
    TDtMdXML xml;
    xml.SetRunFlag(true);
    xml.SetReestrKind(qint16(FAccHead.FmtOutId));
    TClientDataSet own;
    TClientDataSet& rec = RunBlockRowsA(xml, own);
    // The state after the last read (the block rows read the registry too):
    // read while the files are written, before the pair is put in place;
    // with the check of the fields, before it asks.
    TStateCheck check(*this);
    if (FXmlCheck) check.End();
    if (FXmlCheck && !xml.CheckObligFields(&rec, errors, false)) {
      // A check that failed or was cancelled has shown its own box (so no
      // text is left to show again); one that found errors asks.
      if (errors.isEmpty()) throw Exception(QString());
      if (!AskOkCancel(QStringLiteral("При проверке обнаружены ошибки. Выполнить подготовку файла?"))) {
        errors.clear();
        throw Exception(QString());  // cancelled: nothing written, no error text
      }
    }
    xml.SetZeroAsEmpty(false);
    xml.SetGenGuidIds(true);
    // The writer puts the pair in place only when both files are complete.
    QString changed;
    xml.SetBeforeCommit([&] {
      try {
        check.End();
      } catch (const std::exception& e) {
        changed = ExceptionMessage(e);
        throw;
      }
    });
    if (!xml.WriteRegistryXml(&rec, fileH, fileL, Currency(FAccHead.AccSm), FAccHead.AccDt))
      throw Exception(changed.isEmpty() ? xml.LastError() : changed);
    check.End();
    indic.Step();
  });
  EndRunOutputDS(ok);
  if (ok && !errors.isEmpty()) ShowCheckErrors(errors);
  return ok;
}

void TDtMdOssidRslt::ShowCheckErrors(const QStringList& errors) {
  const QString title = QStringLiteral("Список ошибок при формировании файла");
  QString path, err;
  if (!FindReportFile(ReportDir(), QStringLiteral("MsgLog.fr3"), path, err)) {
    ShowErrorMsgCaption(AppTitle(), err);
    return;
  }
  try {
    TDtMdMsgLog log;
    log.ShowMsgLst(path, title, errors);
  } catch (const std::exception& e) {
    ShowFailureMsg(QStringLiteral("Не удалось показать список ошибок"), e);
  }
}
