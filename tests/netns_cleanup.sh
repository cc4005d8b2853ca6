# The clean-up of the tests that make network namespaces: sourced after they
# set MADE (the namespaces made), PIDS (processes started) and OUT (a folder).
# Everything is removed on the way out, whatever happened.

# shellcheck source=own_child.sh
source "$(dirname "${BASH_SOURCE[0]}")/own_child.sh"

# A namespace lives on while a process is in it, even once its name is
# deleted: whatever still runs in ours is ended first.
cleanup() {
    local pid ns i
    for pid in "${PIDS[@]}"; do if ours "$pid"; then kill "$pid" 2>/dev/null || true; fi; done
    for ns in "${MADE[@]}"; do
        for pid in $(ip netns pids "$ns" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
    done
    for ((i = 0; i < 50; i++)); do
        pid=""
        for ns in "${MADE[@]}"; do pid+=$(ip netns pids "$ns" 2>/dev/null); done
        [ -z "$pid" ] && break
        sleep 0.1
    done
    for ns in "${MADE[@]}"; do
        for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null || true; done
    done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    for ns in "${MADE[@]}"; do ip netns del "$ns" 2>/dev/null || true; done
    rm -rf "$OUT"
}
trap cleanup EXIT
