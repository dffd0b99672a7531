/*
 * Runs maintenance actions on a database file through Firebird's service manager. Each action
 * hands fbSvcRun a callback that fills in the start parameters; fbSvcRun attaches, starts the
 * action, reads its text output to the end and detaches. Errors reported by the engine are raised
 * by Fb::Status::Check, and the catch block then gives back whatever interfaces were acquired so
 * far.
 */
#include "FbService.h"

#include "FbApi.h"

namespace {
// The lines of the service's output until it reports no more; each
// isc_info_svc_line item is one line (an empty one marks the end).
QStringList fbSvcCollectLines(Firebird::IService* svc) {
  QStringList lines;
  const unsigned char items[] = {isc_info_svc_line};
  unsigned char buf[16384];
  for (;;) {
    Fb::Status st;
    svc->query(&st, 0, nullptr, sizeof(items), items, sizeof(buf), buf);
    st.Check();
    bool more = false;
    const unsigned char* p = buf;
    const unsigned char* end = buf + sizeof(buf);
    // A reply is a run of tagged items. An output line comes as a two-byte little-endian length
    // and its text: length bytes 05 01 stand for 5 + 1 * 256 = 261 bytes. The two bounds tests
    // stop the walk before it reads past buf.
    while (p < end && *p != isc_info_end) {
      const unsigned char tag = *p++;
      if (tag == isc_info_truncated || tag == isc_info_data_not_ready || tag == isc_info_svc_timeout) {
        // These tags carry no length or data. They mean the output is not finished, so the service
        // is queried again.
        more = true;
        continue;
      }
      if (p + 2 > end) break;
      const unsigned len = unsigned(p[0]) | (unsigned(p[1]) << 8);
      p += 2;
      if (p + len > end) break;
      if (tag == isc_info_svc_line) {
        if (len == 0) return lines;  // the output is complete
        const QString line = QString::fromUtf8(reinterpret_cast<const char*>(p), int(len)).trimmed();
        // A line of blanks is dropped but still counts as progress; a zero length is what ends the
        // output.
        if (!line.isEmpty()) lines << line;
        more = true;
      }
      p += len;
    }
    if (!more) return lines;
  }
}
}  // namespace

QString TFbService::ServiceManagerName() const {
  const QString s = ServerName.trimmed();
  return s.isEmpty() ? QStringLiteral("service_mgr") : s + QStringLiteral(":service_mgr");
}

namespace {
// Attaches, starts the action the builder callback fills in, collects the
// output, detaches.
template <class F>
QStringList fbSvcRun(const TFbService& self, F&& fillStart) {
  Fb::Status st;
  Firebird::IXpbBuilder* spb = Fb::Util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0);
  st.Check();
  Firebird::IXpbBuilder* start = nullptr;
  Firebird::IService* svc = nullptr;
  Firebird::IProvider* provider = Fb::Master()->getDispatcher();
  try {
    // Declares the strings of this block to be UTF-8, which the toUtf8() calls below rely on.
    spb->insertTag(&st, isc_spb_utf8_filename);
    st.Check();
    if (!self.UserName.isEmpty()) spb->insertString(&st, isc_spb_user_name, self.UserName.toUtf8().constData());
    st.Check();
    if (!self.Password.isEmpty()) spb->insertString(&st, isc_spb_password, self.Password.toUtf8().constData());
    st.Check();
    if (!self.RoleName.isEmpty()) spb->insertString(&st, isc_spb_sql_role_name, self.RoleName.toUtf8().constData());
    st.Check();
    const QByteArray name = self.ServiceManagerName().toUtf8();
    svc = provider->attachServiceManager(&st, name.constData(), spb->getBufferLength(&st), spb->getBuffer(&st));
    st.Check();
    start = Fb::Util()->getXpbBuilder(&st, Firebird::IXpbBuilder::SPB_START, nullptr, 0);
    st.Check();
    fillStart(start, st);
    st.Check();
    svc->start(&st, start->getBufferLength(&st), start->getBuffer(&st));
    st.Check();
    // Reading to the end of the output keeps the attachment open until the service has finished
    // the action.
    const QStringList lines = fbSvcCollectLines(svc);
    svc->detach(&st);
    svc = nullptr;
    start->dispose();
    spb->dispose();
    provider->release();
    return lines;
  } catch (...) {
    // A successful detach gives up the interface, so release is needed only after a failed one.
    // The separate status keeps this cleanup apart from the call that raised the error.
    if (svc) {
      Fb::Status st2;
      svc->detach(&st2);
      if (st2.Failed()) svc->release();
    }
    if (start) start->dispose();
    spb->dispose();
    provider->release();
    throw;
  }
}
}  // namespace

void TFbService::ShutdownSingle(const QString& databaseFile) {
  fbSvcRun(*this, [&](Firebird::IXpbBuilder* b, Fb::Status& st) {
    b->insertTag(&st, isc_action_svc_properties);
    b->insertString(&st, isc_spb_dbname, databaseFile.toUtf8().constData());
    // The mode is a one-byte item.
    const unsigned char mode = isc_spb_prp_sm_single;
    b->insertBytes(&st, isc_spb_prp_shutdown_mode, &mode, 1);
    b->insertInt(&st, isc_spb_prp_force_shutdown, 0);
  });
}

void TFbService::BringOnline(const QString& databaseFile) {
  fbSvcRun(*this, [&](Firebird::IXpbBuilder* b, Fb::Status& st) {
    b->insertTag(&st, isc_action_svc_properties);
    b->insertString(&st, isc_spb_dbname, databaseFile.toUtf8().constData());
    const unsigned char mode = isc_spb_prp_sm_normal;
    b->insertBytes(&st, isc_spb_prp_online_mode, &mode, 1);
  });
}

QStringList TFbService::ValidateFull(const QString& databaseFile) {
  return fbSvcRun(*this, [&](Firebird::IXpbBuilder* b, Fb::Status& st) {
    b->insertTag(&st, isc_action_svc_repair);
    b->insertString(&st, isc_spb_dbname, databaseFile.toUtf8().constData());
    // The two flags are bits of one options word: full extends validate_db and has to travel in
    // the same integer.
    b->insertInt(&st, isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
  });
}
