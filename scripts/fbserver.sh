#!/usr/bin/env bash
# A Firebird server on 127.0.0.1 for the tests that need one (log-in checks,
# users, statements through the network), without systemd.
#
#   FB_SERVER_PASSWORD=<SYSDBA password> scripts/fbserver.sh start <root folder> <port>
#   scripts/fbserver.sh stop <root folder>
#
# start lays out a Firebird root folder of its own (links to the system
# engine, a copy of intl/ and of the security database), sets the SYSDBA
# password through an embedded attachment (read from the environment, never
# from the command line), starts the server and waits until it listens
# (a port another server took meanwhile fails the start).
# stop ends the server by its process id (by force after 5 seconds).
set -euo pipefail
ENGINE="${CORVINA_FIREBIRD_ENGINE_DIR:-/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/firebird/3.0}"
SERVER=/usr/sbin/firebird
SECURITY=/var/lib/firebird/3.0/system/security3.fdb
cmd="${1:-}"; root="${2:-}"
[ -n "$cmd" ] && [ -n "$root" ] || { echo "usage: $0 start|stop <root> [port]" >&2; exit 2; }

case "$cmd" in
start)
  port="${3:?port missing}"
  : "${FB_SERVER_PASSWORD:?FB_SERVER_PASSWORD is not set}"
  for need in "$SERVER" "$SECURITY" "$ENGINE/plugins"; do
    [ -e "$need" ] || { echo "fbserver: $need is missing" >&2; exit 3; }
  done
  command -v isql-fb >/dev/null || { echo "fbserver: isql-fb is missing" >&2; exit 3; }
  mkdir -p "$root/intl" "$root/lock"
  for item in plugins lib UDF firebird.msg plugins.conf; do
    [ -e "$root/$item" ] || ln -s "$ENGINE/$item" "$root/$item"
  done
  cp -L "$ENGINE"/intl/* "$root/intl/"
  cp "$SECURITY" "$root/security3.fdb"
  cat > "$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
ServerMode = Super
CONF
  # The password goes to isql through its standard input.
  printf "ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "${FB_SERVER_PASSWORD//\'/\'\'}" |
    FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" isql-fb -q -user SYSDBA "$root/security3.fdb" >/dev/null
  FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" nohup "$SERVER" >"$root/server.log" 2>&1 &
  echo $! > "$root/server.pid"
  pid="$(cat "$root/server.pid")"
  # The port was free when the caller chose it, but another test's server may
  # have taken it since: the answer counts only from a socket of this server.
  hexport="$(printf '%04X' "$port")"
  ours() {
    local inode
    for inode in $(awk -v p=":$hexport" '$2 ~ p"$" && $4 == "0A" {print $10}' /proc/net/tcp); do
      ls -l "/proc/$pid/fd" 2>/dev/null | grep -q "socket:\[$inode\]" && return 0
    done
    return 1
  }
  for _ in $(seq 1 100); do
    if ours; then echo "fbserver: listening on 127.0.0.1:$port"; exit 0; fi
    kill -0 "$pid" 2>/dev/null || { echo "fbserver: the server ended" >&2; cat "$root/server.log" >&2; exit 4; }
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  echo "fbserver: no answer from this server on port $port" >&2
  exit 4
  ;;
stop)
  if [ -f "$root/server.pid" ]; then
    pid="$(cat "$root/server.pid")"
    kill "$pid" 2>/dev/null || true
    # Ended once it is gone or a zombie: the server runs detached, and whoever
    # reaps it may take a second more.
    for _ in $(seq 1 50); do
      state="$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)"
      [ -z "$state" ] || [ "$state" = Z ] && break
      sleep 0.02
    done
    # A server that did not end within about a second is ended by force: no test
    # may leave a server running behind it.
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$root/server.pid"
  fi
  ;;
*) echo "usage: $0 start|stop <root> [port]" >&2; exit 2 ;;
esac
