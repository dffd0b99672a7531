/*
 * Listens for posted database events and reports how often a name was posted since the last
 * report. An event request fires once, so control runs in a circle: Queue registers the block of
 * known counts, the engine calls the Listener on its own thread, the call is queued to the owner's
 * thread, and Delivered compares the counts, queues again and emits the alerts. The Listener is
 * reference-counted because the engine and queued calls may still hold it after TIBEvents has let
 * go.
 */
#include "IBEvents.h"

#include "FbApi.h"
#include "IBDatabase.h"

#include <QPointer>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

constexpr int kMaxEvents = 15;  // the most one event block carries

// Event parameter block: version byte, then per name its length, the name
// and a 4-byte little-endian count.
QByteArray EventBlock(const QStringList& names) {
  QByteArray epb(1, char(1) /* EPB_version1 */);
  // The name "ABC" adds eight bytes: 03, the three letters and four zero bytes of count.
  for (const QString& name : names) {
    QByteArray n = name.toUtf8();
    epb.append(char(n.size())).append(n).append(4, '\0');
  }
  return epb;
}

// Counts of the names in a block, in order.
std::vector<quint32> Counts(const QByteArray& epb) {
  std::vector<quint32> out;
  for (qsizetype i = 1; i < epb.size();) {
    const int len = uchar(epb[i]);
    i += 1 + len;
    if (i + 4 > epb.size()) break;
    const auto* p = reinterpret_cast<const uchar*>(epb.constData() + i);
    out.push_back(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
    i += 4;
  }
  return out;
}

}  // namespace

// Receives the engine's calls on the engine's own thread and hands the new
// counts over to the main thread.
struct TIBEvents::Listener
    : public Firebird::IEventCallbackImpl<TIBEvents::Listener, Firebird::CheckStatusWrapper> {
  QPointer<TIBEvents> Owner;
  // Starts with the reference that the deleter in RegisterEvents gives up.
  std::atomic<int> Refs{1};
  Firebird::IEvents* Handle = nullptr;
  QByteArray Block;          // as last queued
  bool First = true;         // the call at registration carries no posting
  std::mutex Lock;
  bool Cancelled = false;

  void addRef() override { ++Refs; }
  int release() override {
    if (--Refs == 0) {
      delete this;
      return 0;
    }
    return 1;
  }
  void eventCallbackFunction(unsigned length, const ISC_UCHAR* events) override {
    if (length == 0 || !events) return;
    QByteArray counts(reinterpret_cast<const char*>(events), qsizetype(length));
    std::lock_guard guard(Lock);
    if (Cancelled) return;
    // Keeps the listener alive until the queued call below has run and released it.
    addRef();
    QPointer<TIBEvents> owner = Owner;
    Listener* self = this;
    QMetaObject::invokeMethod(
        owner.data(),
        [owner, self, counts] {
          // A call queued before an unregistration is ignored, also when another listener has been
          // registered since.
          if (owner && owner->FListener.get() == self) owner->Delivered(counts);
          self->release();
        },
        Qt::QueuedConnection);
  }
};

TIBEvents::TIBEvents(QObject* owner) : QObject(owner) {}

TIBEvents::~TIBEvents() { UnRegisterEvents(); }

void TIBEvents::SetDatabase(TIBDatabase* db) {
  if (db == FDatabase) return;
  UnRegisterEvents();
  QObject::disconnect(FDbConnection);
  FDatabase = db;
  // Cancels the request while the attachment is still open. Reconnecting does not register again;
  // RegisterEvents has to be called.
  if (db) FDbConnection = connect(db, &TIBDatabase::BeforeDisconnect, this, [this] { UnRegisterEvents(); });
}

bool TIBEvents::Registered() const { return FListener != nullptr; }

void TIBEvents::RegisterEvents() {
  if (Registered()) return;
  if (!FDatabase) Fb::RaiseClientError(QStringLiteral("Не указана база данных"));
  FDatabase->CheckConnected();
  if (FEvents.isEmpty() || FEvents.size() > kMaxEvents)
    Fb::RaiseClientError(QStringLiteral("Можно зарегистрировать от 1 до %1 событий").arg(kMaxEvents));
  auto* listener = new Listener;
  listener->Owner = this;
  // The block fixes the names and their order now, and Delivered pairs counts with FEvents by
  // index, so the list must not change while registered.
  listener->Block = EventBlock(FEvents);
  FListener = std::shared_ptr<Listener>(listener, [](Listener* l) {
    {
      std::lock_guard guard(l->Lock);
      l->Cancelled = true;
    }
    l->release();
  });
  try {
    Queue();
  } catch (...) {
    FListener.reset();
    throw;
  }
}

void TIBEvents::Queue() {
  Listener& l = *FListener;
  Fb::Status st;
  Firebird::IEvents* handle = FDatabase->Handle()->queEvents(
      &st, &l, unsigned(l.Block.size()), reinterpret_cast<const unsigned char*>(l.Block.constData()));
  st.Check();
  l.Handle = handle;
}

void TIBEvents::Delivered(const QByteArray& counts) {
  Listener& l = *FListener;
  if (l.Handle) {
    l.Handle->release();  // it has fired; a new one is queued below
    l.Handle = nullptr;
  }
  const std::vector<quint32> before = Counts(l.Block);
  const std::vector<quint32> after = Counts(counts);
  const bool first = l.First;
  l.First = false;
  if (counts.size() == l.Block.size()) l.Block = counts;
  // Queued again before the alerts go out, with the new counts as the base, so postings made
  // meanwhile show up in the next delivery.
  if (FDatabase && FDatabase->Connected()) Queue();
  if (first) return;
  // A count going from 4 to 7 emits one alert with 3. The loop uses local copies of the counts, so
  // a slot may unregister.
  for (size_t i = 0; i < after.size() && i < before.size() && i < size_t(FEvents.size()); ++i)
    if (after[i] != before[i]) Q_EMIT EventAlert(FEvents[qsizetype(i)], int(after[i] - before[i]));
}

void TIBEvents::UnRegisterEvents() {
  if (!FListener) return;
  if (FListener->Handle) {
    {
      std::lock_guard guard(FListener->Lock);
      // Set before the cancel, with the lock given back in between, so a callback arriving during
      // the cancel can take the lock and return.
      FListener->Cancelled = true;
    }
    Fb::Status st;
    FListener->Handle->cancel(&st);  // releases the interface on success
    if (st.Failed()) FListener->Handle->release();
    FListener->Handle = nullptr;
  }
  FListener.reset();
}
