#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulated processors with the
# application beside them. Arguments go to the simulator (default: processors at
# bus addresses 1, 2 and 3; for instance ./run.sh 1 5 9=Stage).
set -euo pipefail
cd "$(dirname "$0")"
source .ci/setup.sh
vx46r_install_missing
vx46r_build

sim_log=$(mktemp)
build/bin/vx46r_sim "$@" >"$sim_log" 2>&1 &
sim_pid=$!
follow_pid=
trap 'kill "$sim_pid" $follow_pid 2>/dev/null || true; rm -f "$sim_log"' EXIT
for _ in $(seq 50); do
    grep -q "vx46r_sim:" "$sim_log" && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
# What it printed so far, then whatever it prints later (every frame with --verbose),
# each byte once: the log is followed from where the first part ended.
shown=$(stat -c %s "$sim_log")
head -c "$shown" "$sim_log"
kill -0 "$sim_pid" 2>/dev/null || { echo "The simulator did not start." >&2; exit 1; }
tail -c +"$((shown + 1))" -f --pid="$sim_pid" "$sim_log" &
follow_pid=$!

# Without a display the application runs on a virtual one large enough for its window.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: starting the application under xvfb-run."
    xvfb-run -a -s "-screen 0 1600x900x24" build/bin/VX46R
else
    build/bin/VX46R
fi
