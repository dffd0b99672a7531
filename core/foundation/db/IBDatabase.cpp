/*
 * Opens, shares and closes one Firebird attachment for the statements and transactions that use
 * it. Attach turns the Params lines into a parameter block and takes ownership of the new handle,
 * while SetHandle adds a reference to an attachment owned elsewhere; FOwnsHandle decides in Close
 * between detaching and just letting go. On the way down BeforeDisconnect is emitted first, then
 * active transactions are rolled back, and the handle goes last because both earlier steps still
 * need it.
 */
#include "IBDatabase.h"

#include "DbConnect.h"
#include "FbApi.h"
#include "IBTransaction.h"
#include "TermSignal.h"

#include <algorithm>

namespace {

// DPB item of a "name=value" line of Params, with whether it is a number.
struct DpbItem {
  const char* Name;
  unsigned char Tag;
  bool Numeric;
  bool CreateOnly;
};

// Aliases share one tag, so user and user_name mean the same. Entries marked CreateOnly are
// skipped on a plain attach, which lets one Params list serve both Open and CreateDatabase.
const DpbItem kDpbItems[] = {
    {"user_name", isc_dpb_user_name, false, false},
    {"user", isc_dpb_user_name, false, false},
    {"password", isc_dpb_password, false, false},
    {"sql_role_name", isc_dpb_sql_role_name, false, false},
    {"role", isc_dpb_sql_role_name, false, false},
    {"lc_ctype", isc_dpb_lc_ctype, false, false},
    {"page_size", isc_dpb_page_size, true, true},
    {"set_db_charset", isc_dpb_set_db_charset, false, true},
    {"sql_dialect", isc_dpb_sql_dialect, true, true},
};

const DpbItem* FindDpbItem(const QString& name) {
  for (const DpbItem& item : kDpbItems)
    if (name.compare(QLatin1String(item.Name), Qt::CaseInsensitive) == 0) return &item;
  return nullptr;
}

// Splits "name=value"; a line without "=" is a name with an empty value.
std::pair<QString, QString> SplitParam(const QString& line) {
  // The first "=" splits and the value stays untrimmed, so "password=a=b" yields the name password
  // and the value "a=b", and blanks in a password survive.
  int eq = line.indexOf(QLatin1Char('='));
  if (eq < 0) return {line.trimmed(), QString()};
  return {line.left(eq).trimmed(), line.mid(eq + 1)};
}

}  // namespace

TIBDatabase::TIBDatabase(QObject* owner) : QObject(owner) {}

TIBDatabase::~TIBDatabase() {
  try {
    Close();
  } catch (...) {
    // A failing detach on the way out leaves nothing to save.
  }
  // This walks the live list, so DatabaseGone must not call RemoveTransaction from here.
  for (TIBTransaction* tr : FTransactions) tr->DatabaseGone();
}

void TIBDatabase::SetDatabaseName(const QString& name) {
  if (Connected()) Fb::RaiseClientError(QStringLiteral("Имя базы данных нельзя изменить при установленном соединении"));
  FDatabaseName = name;
}

// The first matching line wins. An empty result stands both for a missing name and for a name
// without a value.
QString TIBDatabase::ParamValue(const QString& name) const {
  for (const QString& line : FParams) {
    auto [key, value] = SplitParam(line);
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return QString();
}

void TIBDatabase::SetConnected(bool value) {
  if (value)
    Open();
  else
    Close();
}

void TIBDatabase::Open() {
  if (!Connected()) Attach(false);
}

void TIBDatabase::CreateDatabase() {
  if (Connected()) Fb::RaiseClientError(QStringLiteral("Соединение с базой данных уже установлено"));
  Attach(true);
}

void TIBDatabase::Attach(bool create) {
  if (FDatabaseName.isEmpty()) Fb::RaiseClientError(QStringLiteral("Не указано имя базы данных"));
  Fb::Status st;
  Firebird::IXpbBuilder* dpb = Fb::Util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
  st.Check();
  bool dialectGiven = false;
  try {
    for (const QString& line : FParams) {
      auto [key, value] = SplitParam(line);
      if (key.isEmpty()) continue;
      const DpbItem* item = FindDpbItem(key);
      if (!item) Fb::RaiseClientError(QStringLiteral("Неизвестный параметр соединения с базой данных: %1").arg(key));
      if (item->CreateOnly && !create) continue;
      if (item->Tag == isc_dpb_sql_dialect) dialectGiven = true;
      if (item->Tag == isc_dpb_lc_ctype) {
        // Texts go to the server as UTF-8: an attachment in another set would store them garbled.
        if (value.trimmed().compare(QLatin1String(cConnectCharSet), Qt::CaseInsensitive) != 0)
          Fb::RaiseClientError(QStringLiteral("Набор символов соединения %1 не поддерживается: все соединения используют %2")
                                   .arg(value.trimmed(), QLatin1String(cConnectCharSet)));
        // The line is checked but not inserted: the set goes in once after the loop, whether or
        // not a line named it.
        continue;
      }
      if (item->Numeric)
        dpb->insertInt(&st, item->Tag, value.trimmed().toInt());
      else
        dpb->insertString(&st, item->Tag, value.toUtf8().constData());
      st.Check();
    }
    dpb->insertString(&st, isc_dpb_lc_ctype, cConnectCharSet);
    st.Check();
    if (create && !dialectGiven) dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    QByteArray path = FDatabaseName.toUtf8();
    Firebird::IProvider* provider = Fb::Master()->getDispatcher();
    const unsigned len = dpb->getBufferLength(&st);
    const unsigned char* buf = dpb->getBuffer(&st);
    FHandle = create ? provider->createDatabase(&st, path.constData(), len, buf)
                     : provider->attachDatabase(&st, path.constData(), len, buf);
    // The client has set its own signal handlers: the program's come back.
    ReassertTermSignalHandlers();
    provider->release();
    // Disposed before the status check and set to null, so the catch block does not dispose it a
    // second time when attaching failed.
    dpb->dispose();
    dpb = nullptr;
    st.Check();
  } catch (...) {
    if (dpb) dpb->dispose();
    // Keeps Connected() false after a failed attach.
    FHandle = nullptr;
    throw;
  }
  FOwnsHandle = true;
  Q_EMIT AfterConnect();
}

void TIBDatabase::SetHandle(Firebird::IAttachment* handle) {
  if (Connected()) Close();
  if (!handle) return;
  // This is the reference that Close gives back with release.
  handle->addRef();
  FHandle = handle;
  FOwnsHandle = false;
  Q_EMIT AfterConnect();
}

void TIBDatabase::SetOwnerLogin(const QString& name, const QStringList& params) {
  WipeOwnerLogin();
  if (!Connected() || FOwnsHandle) return;
  FOwnerName = name;
  FOwnerParams = params;
  // QStringList copies share their text, so without the detach the overwriting in WipeOwnerLogin
  // would work on a fresh copy and leave this one as it was.
  for (QString& line : FOwnerParams) line.detach();  // wiped on close without touching the caller's copy
}

void TIBDatabase::WipeOwnerLogin() {
  // The password is overwritten before the memory is given back.
  for (QString& line : FOwnerParams) std::fill(line.begin(), line.end(), QChar(u'\0'));
  FOwnerParams.clear();
  FOwnerName.clear();
}

void TIBDatabase::EndTransactions() {
  // Iterates over a copy, so the loop stays valid if a rollback changes FTransactions.
  for (TIBTransaction* tr : std::vector<TIBTransaction*>(FTransactions)) {
    if (!tr->InTransaction()) continue;
    try {
      tr->Rollback();
    } catch (...) {
      // Rollback already let go of the handle; the detach below reports the state.
    }
  }
}

void TIBDatabase::Close() {
  if (!Connected()) return;
  Q_EMIT BeforeDisconnect();
  EndTransactions();
  Firebird::IAttachment* handle = FHandle;
  // Cleared before the detach, so the object counts as disconnected even if the detach raises.
  FHandle = nullptr;
  WipeOwnerLogin();
  if (!FOwnsHandle) {
    handle->release();  // the owner's attachment stays open
    return;
  }
  Fb::Status st;
  handle->detach(&st);  // releases the interface on success
  if (st.Failed()) {
    handle->release();
    st.Raise();
  }
}

void TIBDatabase::DropDatabase() {
  CheckConnected();
  Q_EMIT BeforeDisconnect();
  EndTransactions();
  Fb::Status st;
  FHandle->dropDatabase(&st);
  // A failed drop raises here with FHandle untouched: the connection stays open, though its
  // transactions are already rolled back.
  st.Check();
  FHandle = nullptr;
}

void TIBDatabase::CheckConnected() const {
  if (!Connected()) Fb::RaiseClientError(QStringLiteral("Нет соединения с базой данных"));
}

void TIBDatabase::AddTransaction(TIBTransaction* tr) {
  if (std::find(FTransactions.begin(), FTransactions.end(), tr) == FTransactions.end())
    FTransactions.push_back(tr);
}

void TIBDatabase::RemoveTransaction(TIBTransaction* tr) {
  FTransactions.erase(std::remove(FTransactions.begin(), FTransactions.end(), tr), FTransactions.end());
}
