#!/usr/bin/env bash
# Janus + the spike shim + two livekit-client pages, inside a fresh media network namespace.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" != inside ]; then exec /work/shared/scripts/in-media-netns "$0" inside; fi
root=$(/tmp/voice-spike/janus/make-config.sh)
janus -F "$root/etc" -C "$root/etc/janus.jcfg" > /tmp/voice-spike/logs/janus-shim.log 2>&1 &
janus_pid=$!
trap 'kill $janus_pid 2>/dev/null; wait $janus_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do (exec 3<>/dev/tcp/127.0.0.1/8188) 2>/dev/null && break; sleep 0.2; done
cd /tmp/voice-spike && timeout 120 node "$here/drive.mjs" "${LK_LABEL:-2.16.1}"
