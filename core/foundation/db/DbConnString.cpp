#include "DbConnString.h"

#include <algorithm>

namespace {
// "inet://", "inet4://", "inet6://" in any case; the length of the prefix, 0 for none.
qsizetype UrlPrefixLength(const QString& text) {
  for (const char* proto : {"inet://", "inet4://", "inet6://"})
    if (text.startsWith(QLatin1String(proto), Qt::CaseInsensitive)) return qsizetype(qstrlen(proto));
  return 0;
}

// Where a separator may first be looked for: past an IPv6 address in
// brackets, which holds colons of its own.
qsizetype PastBrackets(const QString& text) {
  return text.startsWith(QLatin1Char('[')) ? std::max<qsizetype>(text.indexOf(QLatin1Char(']')), 0) : 0;
}

// "host", "host:port" or "[v6]:port" of a URL, "host/port" or "[v6]/port" of
// the classic form: host and port apart (a bracketed address may hold the separator).
void SplitServer(const QString& server, QChar portSep, TFbConnString& out) {
  const qsizetype sep = server.indexOf(portSep, PastBrackets(server));
  out.Host = sep < 0 ? server : server.left(sep);
  out.Port = sep < 0 ? QString() : server.mid(sep + 1);
}

TFbConnString ParseUrl(const QString& text, qsizetype prefix) {
  TFbConnString out;
  const QString rest = text.mid(prefix);
  const qsizetype slash = rest.indexOf(QLatin1Char('/'), PastBrackets(rest));
  SplitServer(slash < 0 ? rest : rest.left(slash), QLatin1Char(':'), out);
  out.Path = slash < 0 ? QString() : rest.mid(slash + 1);
  return out;
}

// The ":" that ends the server part of the classic form, -1 for a local path.
qsizetype ServerColon(const QString& text) {
  const qsizetype colon = text.indexOf(QLatin1Char(':'), PastBrackets(text));
  if (colon <= 0) return -1;
  const QString server = text.left(colon);
  // A path before the colon: the colon belongs to the path.
  if (server.startsWith(QLatin1Char('/')) || server.contains(QLatin1Char('\\'))) return -1;
  // A single letter is a drive ("D:\base.fdb", "D:base.fdb").
  if (colon == 1 && server[0].isLetter()) return -1;
  return colon;
}
}  // namespace

QString TFbConnString::ServerName() const {
  if (Host.isEmpty()) return {};
  return Port.isEmpty() ? Host : Host + QLatin1Char('/') + Port;
}

TFbConnString FbConnStringParse(const QString& text) {
  const QString s = text.trimmed();
  if (const qsizetype prefix = UrlPrefixLength(s)) return ParseUrl(s, prefix);
  TFbConnString out;
  const qsizetype colon = ServerColon(s);
  if (colon < 0) {
    out.Path = s;
    return out;
  }
  SplitServer(s.left(colon), QLatin1Char('/'), out);
  out.Path = s.mid(colon + 1);
  return out;
}

QString FbServerName(const QString& text) { return FbConnStringParse(text).ServerName(); }
