#!/usr/bin/env bash
# Generates a minimal Janus configuration under $1 (default /tmp/voice-spike/janus/run):
# only the VideoRoom plugin and the WebSockets transport (bound to 127.0.0.1), ICE on veth0 only.
set -euo pipefail
root=${1:-/tmp/voice-spike/janus/run}
lib=/usr/lib/x86_64-linux-gnu/janus
mkdir -p "$root"/etc "$root"/plugins "$root"/transports "$root"/empty
ln -sf $lib/plugins/libjanus_videoroom.so "$root"/plugins/
ln -sf $lib/transports/libjanus_websockets.so "$root"/transports/
cat > "$root"/etc/janus.jcfg <<CFG
general: {
  configs_folder = "$root/etc"
  plugins_folder = "$root/plugins"
  transports_folder = "$root/transports"
  events_folder = "$root/empty"
  loggers_folder = "$root/empty"
  debug_level = 4
  session_timeout = 60
  server_name = "parlune-media-spike"
}
media: {
  rtp_port_range = "20000-20100"
}
nat: {
  ice_enforce_list = "veth0"
  nice_debug = false
}
plugins: {
}
transports: {
}
events: {
  broadcast = false
}
CFG
cat > "$root"/etc/janus.transport.websockets.jcfg <<CFG
general: {
  json = "plain"
  ws = true
  ws_port = 8188
  ws_ip = "127.0.0.1"
  wss = false
}
admin: {
  admin_ws = false
}
CFG
cat > "$root"/etc/janus.plugin.videoroom.jcfg <<CFG
general: {
  string_ids = true
}
CFG
echo "$root"
