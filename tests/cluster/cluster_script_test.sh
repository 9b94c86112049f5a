#!/usr/bin/env bash
# The cluster script end to end, cheaply: two game-server programs and HAProxy on a PostgreSQL of
# their own in a fresh folder; the balancer answers over TLS verified against the cluster's CA,
# HAProxy counts both servers up, and --stop leaves no process of them running.
#   tests/cluster/cluster_script_test.sh BUILD_DIR
# Exits 77 (skipped) where HAProxy or PostgreSQL is missing, except under CI=true.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
skip() {
  echo "cluster script test: $1" >&2
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  echo "cluster script test: skipped" >&2
  exit 77
}
command -v haproxy >/dev/null || skip "haproxy is not installed (scripts/setup)"
ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1 || skip "PostgreSQL is not installed (scripts/setup)"

dir=$(mktemp -d)
cleanup() {
  bash "$root/scripts/cluster" "$build" --dir "$dir" --stop >/dev/null 2>&1 || true
  # A data folder the database's user could not reach below $dir went to /tmp.
  if [ -f "$dir/postgres/datadir" ]; then
    case "$(cat "$dir/postgres/datadir")" in /tmp/game-postgres.*) rm -rf "$(cat "$dir/postgres/datadir")" ;; esac
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
fail() {
  echo "cluster script test: $1" >&2
  for log in "$dir"/*.log; do [ -f "$log" ] && { echo "== $log"; cat "$log"; }; done >&2
  exit 1
}

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
bash "$root/scripts/cluster" "$build" --servers 2 --port "$port" --dir "$dir" || fail "the cluster did not start"

# The version check through the balancer, over TLS verified against the cluster's CA.
answer=$(python3 - "$port" "$dir/data/ca.pem" <<'PY'
import json, ssl, sys, urllib.request
port, ca = sys.argv[1:3]
context = ssl.create_default_context(cafile=ca)
request = urllib.request.Request("https://127.0.0.1:%s/api/game/check_version" % port,
                                 data=b"version=v1", method="POST")
with urllib.request.urlopen(request, context=context, timeout=30) as reply:
    print(json.load(reply)["status"])
PY
) || fail "the balancer did not answer"
[ "$answer" = 0 ] || fail "the version check answered status $answer"

# Both servers up in HAProxy's statistics (they start up; a failing check takes two seconds).
sleep 2.5
states=$(python3 - "$dir/haproxy.sock" <<'PY'
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.connect(sys.argv[1])
s.sendall(b"show stat\n")
data = b""
while chunk := s.recv(65536):
    data += chunk
lines = data.decode().splitlines()
header = lines[0].lstrip("# ").split(",")
for line in lines[1:]:
    fields = line.split(",")
    if len(fields) == len(header) and fields[0] == "servers" and fields[1].startswith("s"):
        print(fields[1], fields[header.index("status")])
PY
)
[ "$(echo "$states" | grep -c ' UP$')" = 2 ] || fail "HAProxy does not count both servers up: $states"

# --stop ends every process: the balancer, both servers and the database server.
pids=$(cat "$dir/haproxy.pid" "$dir"/server-*.pid)
postgres_pid=$(head -n 1 "$(cat "$dir/postgres/datadir" 2>/dev/null || echo "$dir/postgres/data")/postmaster.pid")
bash "$root/scripts/cluster" "$build" --dir "$dir" --stop >/dev/null
# A process that has ended but whose parent has not reaped it yet (a zombie) is not running.
running() {
  local state
  state=$(ps -o stat= -p "$1" || true)
  [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}
for pid in $pids $postgres_pid; do
  if running "$pid"; then fail "process $pid ($(ps -o args= -p "$pid")) still runs after --stop"; fi
done
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then fail "port $port still answers"; fi
echo "cluster script test: started, healthy and stopped"
