#!/usr/bin/env bash
# Runs the experiment inside a fresh media network namespace: generated Janus config, Janus, then the driver.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != inside ]; then exec /work/shared/scripts/in-media-netns "$0" inside; fi
root=$("$here"/../janus/make-config.sh)
janus -F "$root/etc" -C "$root/etc/janus.jcfg" > /tmp/voice-spike/logs/janus.log 2>&1 &
janus_pid=$!
trap 'kill $janus_pid 2>/dev/null; wait $janus_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do (exec 3<>/dev/tcp/127.0.0.1/8188) 2>/dev/null && break; sleep 0.2; done
timeout 120 node "$here/experiment.mjs"
