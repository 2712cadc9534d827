#!/usr/bin/env bash
# Starts and stops the Firebird server that the tests reach over TCP on
# 127.0.0.1:<port>, without systemd, from a root folder of its own.
#
#   fb-test-server.sh start <data folder> <port> <SYSDBA password>
#   fb-test-server.sh stop  <data folder> <port>
#   fb-test-server.sh embedded <root folder>
#
# The server runs /usr/sbin/firebird as user firebird with FIREBIRD pointing
# at /tmp/qor-fbsuite/root: its own firebird.conf (the port, bound to
# 127.0.0.1), its own security database made fresh at each start with the
# suite's SYSDBA password, its own lock folder; the package's plugins, intl
# modules and messages are linked in. The machine's own Firebird (its
# server, security database and configuration) is never stopped nor
# written: start notes its server pids and the checksums of its security
# database and configuration, and stop fails when any of them changed.
# Build trees of one machine share the server: each registers its data
# folder, and stop ends the server when the last one leaves.
#
# embedded makes a root folder for the tests' embedded engine and their
# isql-fb runs (FIREBIRD): the engine opens its security database for some
# statements (isql-fb -x reads SEC$USERS), which would otherwise be the
# machine's own; the server's is held open by the server.
set -euo pipefail

cmd=${1:?start, stop or embedded}
package=/usr/lib/x86_64-linux-gnu/firebird/3.0

. "$(dirname "$0")/test-server-lib.sh"

as_firebird() { setpriv --reuid=firebird --regid=firebird --init-groups "$@"; }

# The server of an earlier start is ours when its pid is a live firebird.
server_pid() { live_pid_in "$pidfile" /usr/sbin/firebird; }

# What of the machine's own Firebird must stay as it is: the pids of its
# servers (every fbguard and firebird that is not ours) and the checksums
# of its security database and configuration files.
system_state() {
  local ours pids
  ours=$(server_pid || true)
  pids=$(pidof fbguard firebird 2>/dev/null | tr ' ' '\n' | grep -vx "${ours:-none}" | sort -n | tr '\n' ' ' || true)
  echo "servers: ${pids:-none}"
  local f
  for f in /var/lib/firebird/3.0/system/security3.fdb /etc/firebird/3.0/*.conf; do
    [ -e "$f" ] && md5sum "$f"
  done
  return 0
}

# A root folder $1: the package's modules, its plugins.conf, a
# databases.conf naming the security database; firebird.conf is the
# caller's.
link_root() {
  local dir=$1 f
  rm -rf "$dir"
  mkdir -p "$dir"
  for f in plugins lib UDF firebird.msg; do
    [ -e "$package/$f" ] && ln -s "$package/$f" "$dir/$f"
  done
  # fbintl.conf names its module $(root)/intl/fbintl; the engine finds the
  # character sets only in a module whose real path is that one, so it is
  # a copy, not a link.
  mkdir "$dir/intl"
  cp "$package/intl/libfbintl.so" "$dir/intl/fbintl"
  cp /etc/firebird/3.0/plugins.conf "$dir/"
  cat >"$dir/databases.conf" <<CONF
security.db = $dir/security3.fdb
{
	RemoteAccess = false
}
CONF
}

# The embedded engine's root folder $1, with a security database of its own.
embedded() {
  local dir=$1
  link_root "$dir"
  cat >"$dir/firebird.conf" <<CONF
SecurityDatabase = $dir/security3.fdb
UdfAccess = None
CONF
  (cd "$dir" && env FIREBIRD="$dir" isql-fb -q -b -user SYSDBA >&2) <<SQL
create database '$dir/security3.fdb';
input /usr/share/firebird/3.0/security.sql;
-- The user plugin's tables; embedded attaches take no password.
create or alter user SYSDBA password 'masterkey' using plugin Srp;
commit;
SQL
  echo "fb-test-server: embedded root $dir" >&2
}

# The server's root folder: our configuration beside the package's modules.
make_root() {
  link_root "$root"
  cat >"$root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $root/security3.fdb
UdfAccess = None
CONF
  chown -R firebird:firebird "$root"
  # The security database, fresh, with the suite's SYSDBA.
  (cd "$root" && as_firebird env FIREBIRD="$root" FIREBIRD_LOCK="$lockdir" \
    isql-fb -q -b -user SYSDBA >&2) <<SQL
create database '$root/security3.fdb';
input /usr/share/firebird/3.0/security.sql;
create or alter user SYSDBA password '$password' using plugin Srp;
commit;
SQL
}

start() {
  [ -n "$password" ] || { echo "fb-test-server: no SYSDBA password given" >&2; exit 2; }
  system_state >"$system_note"
  mkdir -p "$lockdir"
  chown firebird:firebird "$lockdir"
  chmod 0770 "$lockdir"

  if ! server_pid >/dev/null; then
    port_free_or_fail
    make_root
    : >"$log"
    chown firebird:firebird "$log"
    setsid setpriv --reuid=firebird --regid=firebird --init-groups \
      env FIREBIRD="$root" FIREBIRD_LOCK="$lockdir" /usr/sbin/firebird </dev/null >>"$log" 2>&1 9>&- &
    echo $! >"$pidfile"
    for _ in $(seq 100); do
      port_open && break
      server_pid >/dev/null || { echo "fb-test-server: the server ended:" >&2; cat "$log" >&2; exit 1; }
      sleep 0.1
    done
    port_open || { echo "fb-test-server: the server does not listen on $port" >&2; exit 1; }
  fi

  rm -rf "$data"
  mkdir -p "$data"
  chown firebird:firebird "$data"
  chmod 0770 "$data"
  register
  echo "fb-test-server: server $(server_pid) on 127.0.0.1:$port, root $root, data in $data" >&2
}

# Fails when the machine's own Firebird is not as start found it.
system_unchanged() {
  [ -s "$system_note" ] || return 0
  local now
  now=$(system_state)
  if [ "$now" != "$(cat "$system_note")" ]; then
    echo "fb-test-server: the machine's own Firebird changed during the run:" >&2
    diff <(cat "$system_note") <(echo "$now") >&2 || true
    rm -f "$system_note"
    return 1
  fi
  rm -f "$system_note"
}

stop() {
  local changed=0
  system_unchanged || changed=1
  rm -rf "$data"
  if leave; then
    local pid
    if pid=$(server_pid); then
      end_process "$pid" 100
      echo "fb-test-server: server $pid stopped" >&2
    fi
    rm -f "$pidfile"
  fi
  return "$changed"
}


# The embedded root belongs to whoever runs the tests: the engine in their
# processes writes its security database.
if [ "$cmd" = embedded ]; then
  embedded "${2:?root folder}"
  exit 0
fi
# The server runs as user firebird and its folders are made by root.
as_root "$@"

data=${2:?data folder}
port=${3:?port}
password=${4:-}

name=fb-test-server
state=/tmp/qor-fbsuite
root=$state/root
lockdir=$state/lock
pidfile=$state/firebird.pid
log=$state/server.log
server_setup "$data" 60
system_note=$token.system
dispatch "$cmd"
