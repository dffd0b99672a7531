// TDtMdOssidRslt: the runs that write block records: the block DBF in
// layout A (or the persons DBF of dental prosthetics) and in layout B, and
// the registry XML pair.
#include "DMOssidRslt.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "CodePage.h"
#include "DbfTable.h"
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
#include <QSet>
#include <cmath>
#include <tuple>

namespace {
const QString cTextsRefused = QStringLiteral("При проверке обнаружены ошибки. Файл не сформирован.");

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

bool RegistryTextCheck(TDataSet& rows, TRegistryTextTarget target, QStringList& errors) {
  const bool xml = target == TRegistryTextTarget::Xml;
  // The text fields of the rows with the width they go to.
  struct TCheck { TField* Field; int Width; };
  std::vector<TCheck> checks;
  const std::vector<TDbfFieldDef>* layout =
      xml ? nullptr : &(target == TRegistryTextTarget::BlockDbfMo ? BlockDbfMoFields() : BlockDbfFields());
  for (int i = 0; i < rows.FieldCount(); ++i) {
    TField* f = rows.Field(i);
    if (f->DataType() != ftString && f->DataType() != ftWideString) continue;
    if (xml) {
      checks.push_back({f, f->Size()});
      continue;
    }
    for (const TDbfFieldDef& col : *layout)
      if (col.Type == 'C' && col.Name == f->FieldName()) checks.push_back({f, col.Length});
  }
  TField* idPac = rows.FindField(QStringLiteral("ID_PAC"));
  TField* names[] = {rows.FindField(QStringLiteral("FAM")), rows.FindField(QStringLiteral("IM")),
                     rows.FindField(QStringLiteral("OT"))};
  QString patient;  // rows without patient columns belong to the one before
  QSet<QString> seen;
  bool refused = false;
  auto add = [&](const QString& line, bool refuses) {
    refused = refused || refuses;
    if (!seen.contains(line)) {
      seen.insert(line);
      errors << line;
    }
  };
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (names[0] && !names[0]->AsString().isEmpty()) {
      QStringList parts;
      if (idPac && !idPac->AsString().isEmpty()) parts << idPac->AsString();
      for (TField* n : names)
        if (n && !n->AsString().isEmpty()) parts << n->AsString();
      patient = parts.join(QLatin1Char(' '));
    }
    const QString who = QStringLiteral("Пациент %1: ").arg(patient);
    for (const TCheck& c : checks) {
      const QString text = c.Field->AsString();
      if (text.isEmpty()) continue;
      const QString field = QStringLiteral("поле %1 — ").arg(c.Field->FieldName());
      if (xml) {
        if (text.size() > c.Width)
          add(who + field + QStringLiteral("длина %1 больше %2").arg(text.size()).arg(c.Width), true);
        const int code = XmlForbiddenChar(text);
        if (code >= 0) add(who + field + QStringLiteral("недопустимый в XML знак (код %1)").arg(code), true);
        continue;
      }
      QString missing;
      ToCp866Mapped(text, &missing);
      if (!missing.isEmpty()) {
        add(who + field + DbfNoCodePageForm(missing, 866), true);
        continue;
      }
      const QString formed = Cp866Mapped(text);
      if (formed != text) add(who + DbfMappedNote(c.Field->FieldName(), text, formed), false);
      if (formed.size() > c.Width)
        add(who + field + QStringLiteral("длина %1 больше %2, записаны первые %2 знаков").arg(formed.size()).arg(c.Width),
            false);
    }
  }
  rows.First();
  return !refused;
}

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
  QStringList notes;
  bool refused = false;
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
      if (!WritePrsDbf(folder, FAccHead.FileName, &notes)) throw Exception(FLastError);
    } else {
      TDtMdXML xml;
      TClientDataSet own;
      if (layoutB) {
        DefineRecDS(xml, own);
        if (!FillBlockRowsRecFOMSPMH(clDSReestr, own, FRunBlock)) throw Exception(FLastError);
      }
      TClientDataSet& rec = layoutB ? own : RunBlockRowsA(xml, own);
      // Every text against its column before the file: what is cut or
      // written in another form is listed after it, a character without a
      // form refuses the run with the list.
      if (!RegistryTextCheck(rec, layoutB ? TRegistryTextTarget::BlockDbfMo : TRegistryTextTarget::BlockDbf, notes)) {
        refused = true;
        throw Exception(cTextsRefused);
      }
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
  if ((ok || refused) && !notes.isEmpty()) ShowCheckErrors(notes);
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
  bool refused = false;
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
    // Every text against the format, with the check or without it: a value
    // the format cannot hold writes nothing and is listed.
    if (!RegistryTextCheck(rec, TRegistryTextTarget::Xml, errors)) {
      refused = true;
      throw Exception(cTextsRefused);
    }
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
  if ((ok || refused) && !errors.isEmpty()) ShowCheckErrors(errors);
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
