/*
 * Loads a pair of XML files: the persons go into memory, then the cases are streamed twice past
 * them and written in one transaction. LoadLFile has to succeed before LoadHFile, since it fills
 * PersLst and FPersIndex and finds HFileName. In either pass WorkZap resolves a ZAP's person
 * through FindPers and fills one patient, one repres and one zsl, which are reused from record to
 * record. RecordError makes the passes differ: in pass 0 the lines gather in MsgLst, in pass 1 the
 * first error throws and LoadHFile rolls back.
 */
#include "DMLoadXMLToFDB.h"
#include "LoadStatistics.h"

#include "AppHandlers.h"
#include "DMObj.h"
#include "Exceptions.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "LoadRecordSeam.h"
#include "RegXmlCase.h"
#include "RegXmlReader.h"
#include "UnGlbVar.h"
#include "UnPerson.h"
#include "WriteScope.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {
// The text that ends a load (not an XML failure).
class ELoadXmlStop : public Exception {
public:
  using Exception::Exception;
};

// A name of the header that stays a plain name in the L file's folder.
bool loadXmlSafeName(const QString& name) {
  return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':')) &&
         !name.contains(QLatin1String(".."));
}

// The file of that name in the folder, matched without regard to letter
// case; the exact path when there is none.
QString loadXmlFileInFolder(const QString& folder, const QString& name) {
  const QDir dir(folder);
  if (QFileInfo::exists(dir.filePath(name))) return dir.filePath(name);
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  return dir.filePath(name);
}

// Progress over the bytes of the file, in thousandths.
int loadXmlPermille(const TRegXmlReader& rd) {
  // Multiplied before the integer division: 500 of 2000 bytes gives 250, where dividing first
  // would give 0.
  return rd.FileSize() > 0 ? int(qMin<qint64>(1000, rd.BytesRead() * 1000 / rd.FileSize())) : 0;
}
}  // namespace

TDtMdLoadXMLToFDB::TDtMdLoadXMLToFDB(QObject* owner, TDtMdObj* dtMdObj) : QObject(owner), DtMdObj(dtMdObj) {}

TDtMdLoadXMLToFDB::~TDtMdLoadXMLToFDB() {
  // The list belongs to the caller and has to outlive this object; lines still wanted must be
  // copied before then.
  if (MsgLst) MsgLst->clear();
}

int TDtMdLoadXMLToFDB::FindPers(const QString& idPac) const { return FPersIndex.value(idPac.toUpper(), -1); }

void TDtMdLoadXMLToFDB::ReadLHeader(TXmlNode* zglv) {
  for (TXmlNode* c = XmlFirstChild(zglv); c; c = XmlNextSibling(c)) {
    if (XmlNodeName(c) != QLatin1String("FILENAME1")) continue;
    const QString name = XmlNodeText(c).trimmed();
    if (!loadXmlSafeName(name)) {
      HFileName.clear();
      FHeaderError = QStringLiteral("Недопустимое имя файла в FILENAME1: %1").arg(name);
      // The loop goes on, so the last FILENAME1 decides: a usable one after a refused one clears
      // the error again.
      continue;
    }
    FHeaderError.clear();
    HFileName = name.isEmpty() ? QString()
                               : loadXmlFileInFolder(QFileInfo(LFileName).absolutePath(), name + QStringLiteral(".XML"));
  }
}

bool TDtMdLoadXMLToFDB::LoadLFile() {
  PersLst.clear();
  FPersIndex.clear();
  HFileName.clear();
  FHeaderError.clear();
  LastErrMsg.clear();
  TRegXmlReader rd(LFileName);
  while (TXmlNode* node = rd.Next()) {
    const QString name = XmlNodeName(node);
    if (name == QLatin1String("ZGLV")) {
      ReadLHeader(node);
    } else if (name == QLatin1String("PERS")) {
      auto pers = std::make_unique<TPers>(DtMdObj);
      pers->SetFormatSettings(FmtSettings);
      if (!pers->LoadFromPersNode(node)) {
        LastErrMsg = pers->LastError;
        return false;
      }
      // The first person of an ID_PAC is the one found.
      const QString key = pers->IdPac.toUpper();
      // A later duplicate still goes into PersLst and is counted by PersCount, but FindPers can't
      // reach it.
      if (!FPersIndex.contains(key)) FPersIndex.insert(key, int(PersLst.size()));
      PersLst.push_back(std::move(pers));
    }
  }
  // A refused name leaves HFileName empty too, so this more exact reason has to be tested first.
  if (!FHeaderError.isEmpty()) {
    LastErrMsg = FHeaderError;
    return false;
  }
  if (HFileName.isEmpty()) {
    LastErrMsg = QStringLiteral("В файле %1 не указано имя файла случаев (FILENAME1)").arg(LFileName);
    return false;
  }
  return true;
}

void TDtMdLoadXMLToFDB::RecordError(int pass, const QString& text) {
  // In pass 0 the call returns, so each caller has to skip by itself what depends on the failed
  // step.
  if (pass == 1) throw ELoadXmlStop(text);
  if (MsgLst) MsgLst->append(text);
}

void TDtMdLoadXMLToFDB::CheckSender(TXmlNode* schet) {
  if (!gGlbVar) return;
  for (TXmlNode* c = XmlFirstChild(schet); c; c = XmlNextSibling(c))
    if (XmlNodeName(c) == QLatin1String("CODE_MO") && XmlNodeText(c).trimmed() != gGlbVar->LpuCd.trimmed())
      RecordError(0, QStringLiteral("Код загружаемого ЛПУ отличается от кода установленного ЛПУ"));
}

namespace {
// Adds the time since the last mark to one of the load's counters.
class TLoadXmlClock {
public:
  TLoadXmlClock() { FTimer.start(); }
  void Add(double& counter) {
    counter += double(FTimer.nsecsElapsed()) / 1e6;
    FTimer.restart();
  }
  void Restart() { FTimer.restart(); }

private:
  QElapsedTimer FTimer;
};
}  // namespace

// Takes the children in document order, so PACIENT has to stand before Z_SL: a Z_SL met first is
// reported as having none, and in pass 1 that ends the load.
void TDtMdLoadXMLToFDB::WorkZap(TXmlNode* zap, int pass, TZ_SL& zsl, TPerson& patient, TPerson& repres) {
  TLoadXmlClock clock;
  // The person is this ZAP's own: none until its PACIENT names one.
  int persIdx = -1;
  bool hasPacient = false;
  for (TXmlNode* c = XmlFirstChild(zap); c; c = XmlNextSibling(c)) {
    const QString name = XmlNodeName(c);
    if (name == QLatin1String("PACIENT")) {
      hasPacient = true;
      QString idPac;
      bool hasIdPac = false;
      for (TXmlNode* p = XmlFirstChild(c); p; p = XmlNextSibling(p))
        if (XmlNodeName(p) == QLatin1String("ID_PAC")) {
          idPac = XmlNodeText(p);
          hasIdPac = true;
          break;
        }
      // An absent ID_PAC is not looked up as an empty one, which could match a person whose own
      // IdPac is empty.
      persIdx = hasIdPac ? FindPers(idPac) : -1;
      if (persIdx < 0) {
        RecordError(pass, QStringLiteral("ID_PAC: %1 не найден в файле L").arg(idPac));
        continue;
      }
      TPers& pers = *PersLst[size_t(persIdx)];
      const bool read = pers.LoadPacient(c);
      clock.Add(Times.ParseMs);
      if (!read) {
        RecordError(pass, pers.LastError);
        continue;
      }
      // Every text against its column first: each one that the database
      // cannot hold is listed, none rolls the load back nameless.
      if (pass == 0)
        for (const QString& line : pers.TextFitErrors()) RecordError(pass, line);
      pers.SetLog(MsgLst);
      pers.SetPerson(&patient);
      pers.SetRepres(&repres);
      pers.SetInsCache(&FInsCache);
      pers.SetPrsKeyCache(&FPrsKeyCache);
      const bool written = pers.WriteToPerson();
      clock.Add(Times.PrepareMs);
      if (!written) RecordError(pass, pers.LastError);
    } else if (name == QLatin1String("Z_SL")) {
      zsl.Clear();
      const bool read = zsl.LoadFromNode(c);
      clock.Add(Times.ParseMs);
      if (!read) RecordError(pass, zsl.LastError);
      // Prepare runs in pass 0 even when the read failed, so one check can list the errors of both
      // steps.
      const bool prepared = zsl.Prepare();
      clock.Add(Times.PrepareMs);
      if (!prepared) RecordError(pass, zsl.LastError);
      if (!hasPacient) RecordError(pass, QStringLiteral("Нет элемента PACIENT (IDCASE = %1)").arg(zsl.IdCase));
      if (pass == 1 && persIdx >= 0) {
        TPers& pers = *PersLst[size_t(persIdx)];
        if (!pers.Post()) throw ELoadXmlStop(pers.LastError);
        if (!zsl.Post()) throw ELoadXmlStop(zsl.LastError);
        // Only a notice: MsgLst is tested for being empty in pass 0 alone, so this line doesn't
        // stop the write.
        if (zsl.SlLst.size() > 1 && MsgLst)
          MsgLst->append(QStringLiteral("IDCASE = %1: загружен только первый SL из %2").arg(zsl.IdCase).arg(zsl.SlLst.size()));
        clock.Add(Times.PostMs);
      }
      // Not cleared sooner, as zsl was given patient through SetPerson; left filled, they would
      // carry this case's values into the next ZAP.
      patient.Clear();
      repres.Clear();
    }
  }
}

bool TDtMdLoadXMLToFDB::LoadHFile() {
  LastErrMsg.clear();
  if (HFileName.isEmpty()) {
    LastErrMsg = QStringLiteral("В файле %1 не указано имя файла случаев (FILENAME1)").arg(LFileName);
    return false;
  }
  {
    TRegXmlReader rd(HFileName);
    if (rd.RootName() != QLatin1String("ZL_LIST")) {
      LastErrMsg = QStringLiteral("Файл %1 не является файлом ZL_LIST").arg(HFileName);
      return false;
    }
  }
  Times = TTimes();
  FInsCache.clear();
  // Entries kept from an earlier load that was rolled back would stand for patients the database
  // doesn't have.
  FPrsKeyCache.clear();
  TPerson patient(DtMdObj), repres(DtMdObj);
  TZ_SL zsl(DtMdObj);
  zsl.SetLog(MsgLst);
  zsl.SetFormatSettings(FmtSettings);
  zsl.SetPerson(&patient);
  TfrmIndic indic(TIndicCancel::Polls);
  indic.SetMaxValue(1000);
  indic.show();
  // Taken outside the try: something raised while the scope is set up must not reach the handlers,
  // whose Rollback would undo another operation's work.
  TIBTransaction* tr = DtMdObj->IBTrWrite();
  // The load commits its own rows: another operation's pending work is refused.
  TWriteScope scope(tr, TWriteScope::RefuseCallers);
  int pass = 0, zaps = 0;
  try {
    for (pass = 0; pass < 2; ++pass) {
      indic.SetPosValue(0);
      TRegXmlReader rd(HFileName);
      TLoadXmlClock readClock;
      while (TXmlNode* node = rd.Next()) {
        readClock.Add(Times.ParseMs);
        const QString name = XmlNodeName(node);
        if (pass == 0 && name == QLatin1String("SCHET")) CheckSender(node);
        else if (name == QLatin1String("ZAP")) {
          WorkZap(node, pass, zsl, patient, repres);
          // Adds 0 in the check and 1 in the write: three ZAPs give 3, not 6.
          zaps += pass;
          if (pass == 1) LoadRecordWritten();
        }
        QCoreApplication::processEvents();
        if (indic.CancelRequested()) throw ELoadXmlStop(QStringLiteral("Процесс прерван пользователем!"));
        indic.SetPosValue(loadXmlPermille(rd));
        // Time spent on events and progress is dropped, and WorkZap keeps its own clock, so
        // nothing lands in Times twice.
        readClock.Restart();
      }
      // MsgLst has to be empty when LoadHFile is called: a line already in it stops the load here.
      if (pass == 0 && MsgLst && !MsgLst->isEmpty())
        throw ELoadXmlStop(QStringLiteral("При проверке исходных данных обнаружены ошибки!"));
    }
    // Committed first because LoadRecomputeStatistics takes the same write transaction and refuses
    // pending work; its result doesn't change that of the load.
    tr->Commit();
    LoadRecomputeStatistics(DtMdObj, zaps, MsgLst);
    return true;
  } catch (const ELoadXmlStop& stop) {
    if (tr->InTransaction()) tr->Rollback();
    LastErrMsg = stop.Message();
    // The lines of the rows written before are rolled back with them.
    if (pass == 1 && MsgLst) *MsgLst = QStringList{LastErrMsg};
    return false;
  } catch (const std::exception& e) {
    if (tr->InTransaction()) tr->Rollback();
    if (pass == 1 && MsgLst) MsgLst->clear();
    throw;
  }
}
