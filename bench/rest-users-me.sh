#!/usr/bin/env bash
# Throughput of one authenticated REST read: GET /api/users/me with a bearer token, measured by wrk
# (2 threads, 32 connections, 10 seconds) against the built service on a free port with a fresh data
# folder. Prints the requests per second.
#
#   bench/rest-users-me.sh            (BUILD_DIR selects the build folder, default ./build;
#                                      BENCH_SECONDS and BENCH_CONNECTIONS change the load)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
service="${BUILD_DIR:-$root/build}/service/parlune-service"

if [ ! -x "$service" ]; then
  echo "[bench] no service at $service; build it first (make build, or set BUILD_DIR)" >&2
  exit 1
fi
if ! command -v wrk >/dev/null; then
  echo "[bench] wrk is missing; scripts/bootstrap installs it" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/parlune-bench-XXXXXX")
service_pid=""
cleanup() {
  if [ -n "$service_pid" ] && kill -0 "$service_pid" 2>/dev/null; then
    kill -TERM "$service_pid"
    wait "$service_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Port 0: the service takes a free port and names it on its first line. The access log goes to the
# same file, never to the terminal, so printing does not slow the service down.
"$service" --listen 127.0.0.1:0 --data "$work/data" --client-dist "$work/no-client" >"$work/service.log" 2>&1 &
service_pid=$!

origin=""
for _ in $(seq 1 100); do
  origin=$(sed -n 's/^listening on \(http:\/\/[^ ]*\)$/\1/p' "$work/service.log" | head -n 1)
  [ -n "$origin" ] && break
  if ! kill -0 "$service_pid" 2>/dev/null; then
    echo "[bench] the service ended before listening:" >&2
    cat "$work/service.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$origin" ]; then
  echo "[bench] the service did not start listening within 10 seconds" >&2
  exit 1
fi

# Registers a user who accepts every agreement registration requires, checks that the token reads
# /api/users/me, and prints the token. The quoted text is JavaScript: its ${...} belong to node.
# shellcheck disable=SC2016
token=$(ORIGIN="$origin" node --input-type=module -e '
const origin = process.env.ORIGIN;
async function call(method, path, body, token) {
  const headers = { Accept: "application/json" };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  if (token) headers.Authorization = `Bearer ${token}`;
  const response = await fetch(origin + path, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${method} ${path} answered ${response.status}: ${text}`);
  return JSON.parse(text);
}
try {
  const catalog = await call("GET", "/api/legal/catalog");
  const acceptedLegalDocuments = catalog.documents
    .filter((document) => document.requiredForRegistration)
    .map(({ slug, version }) => ({ slug, version }));
  const suffix = Math.random().toString(36).slice(2, 10);
  const session = await call("POST", "/api/auth/register", {
    username: `bench${suffix}`,
    email: `bench${suffix}@example.com`,
    password: "bench-password-1",
    acceptedLegalDocuments,
  });
  await call("GET", "/api/users/me", undefined, session.accessToken);
  process.stdout.write(session.accessToken);
} catch (error) {
  console.error(`[bench] ${error.message}`);
  process.exit(1);
}
')

seconds=${BENCH_SECONDS:-10}
connections=${BENCH_CONNECTIONS:-32}
echo "[bench] GET /api/users/me on $origin: wrk -t2 -c$connections -d${seconds}s"
wrk -t2 -c"$connections" -d"${seconds}s" -H "Authorization: Bearer $token" "$origin/api/users/me" >"$work/wrk.txt"
if grep -q 'Non-2xx' "$work/wrk.txt"; then
  echo "[bench] some answers were not 2xx, so the figure below does not measure the read:" >&2
  grep 'Non-2xx' "$work/wrk.txt" >&2
fi
requests=$(awk '/^Requests\/sec:/ { print $2 }' "$work/wrk.txt")
if [ -z "$requests" ]; then
  echo "[bench] wrk printed no rate:" >&2
  cat "$work/wrk.txt" >&2
  exit 1
fi
echo "GET /api/users/me: $requests requests/second"
