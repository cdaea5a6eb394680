# Sourced by the scripts that play through a sound server of their own.
# start_private_pulse FOLDER SINK starts a PulseAudio with the null sink SINK (what it plays is
# recorded from SINK.monitor), listening on FOLDER/pulse.sock with its log in FOLDER/pulse.log;
# it sets PULSE_SERVER for what the caller starts, and private_pulse to the server's pid.
start_private_pulse() { # folder, sink name
  local folder=$1 sink=$2
  export PULSE_SERVER="unix:$folder/pulse.sock"
  # A server ended before may have left its socket behind: only the new one's counts.
  rm -f "$folder/pulse.sock"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
    -L "module-null-sink sink_name=$sink" \
    -L "module-native-protocol-unix socket=$folder/pulse.sock auth-anonymous=1" \
    --log-target=file:"$folder/pulse.log" &
  private_pulse=$!
  # The socket is made once both modules are loaded.
  for _ in $(seq 100); do
    [ -S "$folder/pulse.sock" ] && return 0
    kill -0 "$private_pulse" 2>/dev/null || break
    sleep 0.1
  done
  cat "$folder/pulse.log" >&2
  echo "the sound server did not start" >&2
  return 1
}
