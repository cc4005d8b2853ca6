# Helpers for the window tests: a private Xvfb, waiting for windows, holding
# keys and buttons long enough for a 20 ms logic tick to see them, closing a
# window the way a window manager does, and screenshots.
#
# Source it, then call e2e_init GAME_DIR BUILD_DIR (a window test) or
# e2e_init_headless GAME_DIR BUILD_DIR (programs without a window). Each
# test has its own temporary folder, HOME, screenshot folder and ports, so
# that tests run side by side never meet.

set -euo pipefail

# A game that hosts announces itself: run by hand too, these tests keep that
# to the loopback interface.
export VENDRIX_DISCOVERY_INTERFACES="${VENDRIX_DISCOVERY_INTERFACES-lo}"

E2E_XVFB_PIDS=""
E2E_GAME_PID=""
E2E_PIDS=""
E2E_NAME=$(basename "$0" .sh)

e2e_log() { echo "[e2e] $*" >&2; }
e2e_fail() {
    echo "[e2e] FAIL: $*" >&2
    exit 1
}

# e2e_track PID...: a program the test started beside the game (a second
# side, a window manager); the clean-up ends it.
e2e_track() { E2E_PIDS="$E2E_PIDS $*"; }
# e2e_untrack PID...: waited for, so no longer the clean-up's to end.
e2e_untrack() {
    local pid
    for pid; do E2E_PIDS=$(echo " $E2E_PIDS " | sed "s/ $pid / /g"); done
}

# e2e_own PID: whether PID is still a process this script started (a
# child of this shell or of a shell it runs in). Bash reaps an ended child
# at once, waited for or not, and the system may then give its number to
# any new process, such as another test's X server: a number alone says
# nothing about whose process it is.
e2e_parent() {
    local s
    s=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    s=${s##*) }  # past the name, which may hold spaces
    set -- $s
    echo "$2"
}
e2e_own() {
    local parent me=$BASHPID
    parent=$(e2e_parent "$1") || return 1
    while [ "$parent" != "$me" ]; do
        { [ "$me" = "$$" ] || [ "$me" -le 1 ]; } && return 1
        me=$(e2e_parent "$me") || return 1
    done
}
# e2e_kill [-SIGNAL] PID...: signals those of the PIDs that are still ours.
e2e_kill() {
    local sig=-TERM pid
    case ${1:-} in -*) sig=$1; shift ;; esac
    for pid; do
        if e2e_own "$pid"; then kill "$sig" "$pid" 2>/dev/null || true; fi
    done
}

# What this script started and still runs; the X servers last, once
# nothing draws on them.
e2e_cleanup() {
    local pid
    e2e_kill $E2E_GAME_PID $E2E_PIDS
    for pid in $E2E_GAME_PID $E2E_PIDS; do wait "$pid" 2>/dev/null || true; done
    e2e_kill $E2E_XVFB_PIDS
    for pid in $E2E_XVFB_PIDS; do wait "$pid" 2>/dev/null || true; done
    [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
}

# e2e_new_ports [again]: a port base of the test's own for the positions
# 1..99 and their watch ports a hundred above. Under ctest each test is
# given one (E2E_PORT_BASE) apart from every other test of the run; a second
# try, or a run by hand, takes one at random.
e2e_new_ports() {
    if [ -n "${E2E_PORT_BASE:-}" ] && [ "${1:-}" != again ]; then
        export VENDRIX_PORT_BASE=$E2E_PORT_BASE
    else
        export VENDRIX_PORT_BASE=$((20000 + RANDOM % 225 * 200))
    fi
    e2e_log "port base $VENDRIX_PORT_BASE"
}

# e2e_shipped_copy GAME_DIR DIR: what the build ships (the programs, gfx,
# sound, music, keys.dat) into DIR, and nothing a player saved beside it
# while playing (`make run` keeps keys.cfg, hiscores.dat, hostname.dat and
# the replays in the build's game folder): every test starts from the same
# data, and whatever it saves stays out of the build. The programs are linked
# where the file system allows (never written in place); the data is copied,
# as tests spoil it on purpose.
e2e_shipped_copy() {
    local from=$1 to=$2 f
    mkdir -p "$to"
    for f in "$from"/*; do
        [ -f "$f" ] && [ -x "$f" ] && { ln "$f" "$to/" 2>/dev/null || cp -p "$f" "$to/"; }
    done
    for f in gfx sound music keys.dat; do
        [ -e "$from/$f" ] && cp -r "$from/$f" "$to/"
    done
    return 0
}

e2e_init_headless() {
    E2E_BUILD_DIR=$(cd "$2" && pwd)
    E2E_TMP=$(mktemp -d)
    e2e_shipped_copy "$1" "$E2E_TMP/game"
    E2E_GAME_DIR=$E2E_TMP/game
    E2E_SOURCE_GAME_DIR=$E2E_GAME_DIR
    E2E_SHOTS="$E2E_BUILD_DIR/e2e-shots/$E2E_NAME"
    mkdir -p "$E2E_SHOTS"
    trap e2e_cleanup EXIT
    # The program saves into the user's folder when its own is not
    # writable: a HOME of the test's own keeps that apart too.
    export HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/.local/share" \
        XDG_CONFIG_HOME="$E2E_TMP/home/.config" XDG_CACHE_HOME="$E2E_TMP/home/.cache"
    mkdir -p "$HOME"
    # What the program does, for tests that read it (a test may name its own).
    export VENDRIX_TRACE="${VENDRIX_TRACE:-$E2E_TMP/trace}"
    # The launcher at its layout's own size, where the tests' clicks are
    # given; a test of its sizes sets its own (an empty one: the desktop's).
    export VENDRIX_LAUNCHER_SCALE="${VENDRIX_LAUNCHER_SCALE-1}"
    e2e_new_ports
}

e2e_init() {
    e2e_init_headless "$1" "$2"
    for tool in Xvfb xdotool import cc; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/install-deps)"
    done
    [ -x "$E2E_GAME_DIR/vendrix" ] || e2e_fail "no program at $E2E_GAME_DIR/vendrix"
    e2e_start_xvfb
    export DISPLAY=$E2E_XVFB_DISPLAY
    E2E_XVFB_PID=$E2E_XVFB_LAST_PID  # the test's main screen
    e2e_build_wm_close
}

# Xvfb on a display number it picks itself, so that parallel runs never clash;
# its screen is E2E_SCREEN (WIDTHxHEIGHTxDEPTH), 1280x1024x24 unless set.
# Sets E2E_XVFB_DISPLAY (":N"); each call starts another screen. Not to be
# called in $(...): the clean-up must be able to end it. -noreset: an X
# server resets when its last client goes, and a game started just as the
# one before it closed could find the display refusing it meanwhile.
e2e_start_xvfb() {
    local n
    n=$(echo $E2E_XVFB_PIDS | wc -w)
    local fifo="$E2E_TMP/displayfd$n" log="$E2E_TMP/xvfb$n.log"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$fifo" >"$log" 2>&1 &
    E2E_XVFB_LAST_PID=$!
    E2E_XVFB_PIDS="$E2E_XVFB_PIDS $!"
    read -r -t 20 n <"$fifo" || e2e_fail "Xvfb did not start: $(cat "$log")"
    E2E_XVFB_DISPLAY=":$n"
    e2e_log "Xvfb on $E2E_XVFB_DISPLAY"
}

# A window manager on $DISPLAY (openbox: without one a window cannot take
# the whole screen); the clean-up ends it.
e2e_start_wm() {
    command -v openbox >/dev/null || e2e_fail "openbox is not installed (scripts/install-deps)"
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    e2e_track $!
    sleep 1
}

# e2e_private_game NAME: a fresh copy of the game folder under the test's
# temporary folder, which the next e2e_start_game runs in (the game writes
# keys.cfg, hiscores.dat and hostname.dat beside itself). Sets E2E_GAME_DIR.
e2e_private_game() {
    local dir="$E2E_TMP/game-$1"
    rm -rf "$dir"
    cp -r "$E2E_SOURCE_GAME_DIR" "$dir"
    E2E_GAME_DIR="$dir"
}

# Without a window manager nobody turns a close request into the message a
# program expects, so this sends WM_DELETE_WINDOW itself, as a window
# manager's close button does. (xdotool's windowclose destroys the window
# under the program's feet instead.)
e2e_build_wm_close() {
    E2E_WM_CLOSE="$E2E_TMP/wm-close"
    cat >"$E2E_TMP/wm-close.c" <<'CSRC'
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char **argv) {
    if (argc != 2) return 2;
    Display *d = XOpenDisplay(NULL);
    if (!d) return 1;
    Window w = (Window)strtoul(argv[1], NULL, 0);
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
CSRC
    cc -O1 -o "$E2E_WM_CLOSE" "$E2E_TMP/wm-close.c" -lX11 || e2e_fail "cannot build the close helper"
}

# Builds tests/e2e/cursor-state.c as $E2E_CURSOR_STATE: `$E2E_CURSOR_STATE
# WINDOW` prints blank, visible, away or gone for the X pointer over WINDOW.
e2e_build_cursor_state() {
    E2E_CURSOR_STATE="$E2E_TMP/cursor-state"
    cc -O1 -o "$E2E_CURSOR_STATE" "$(dirname "${BASH_SOURCE[0]}")/cursor-state.c" -lXfixes -lX11 ||
        e2e_fail "cannot build the cursor helper (libxfixes-dev, scripts/install-deps)"
}

# Starts the game in its folder; output goes to $E2E_TMP/vendrix.log.
e2e_start_game() {
    (cd "$E2E_GAME_DIR" && exec env VENDRIX_NO_MESSAGEBOX=1 ./vendrix "$@") >"$E2E_TMP/vendrix.log" 2>&1 &
    E2E_GAME_PID=$!
    e2e_log "vendrix started as $E2E_GAME_PID"
}

# Waits for the game to end and sets E2E_RC to its exit status. Not to be
# called in $(...): only the shell that started the game can wait for it.
e2e_wait_exit() {
    local timeout=${1:-10} i
    for ((i = 0; i < timeout * 10; i++)); do
        if ! e2e_own "$E2E_GAME_PID"; then
            E2E_RC=0
            wait "$E2E_GAME_PID" || E2E_RC=$?
            E2E_GAME_PID=""
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "vendrix did not end within ${timeout}s; its output: $(cat "$E2E_TMP/vendrix.log")"
}

# Waits for a visible window named Vendrix with the given size on $DISPLAY,
# while the program PID (the game by default) runs; prints its id.
e2e_wait_window() {
    local want_w=$1 want_h=$2 timeout=${3:-20} pid=${4:-$E2E_GAME_PID} i id
    for ((i = 0; i < timeout * 10; i++)); do
        # The end of every log, each under its name: a long one (a clean
        # system's debootstrap) must not hide the game's own last words.
        e2e_own "$pid" || e2e_fail "vendrix ended early: $(tail -n 25 "$E2E_TMP"/*.log | grep -v ALSA)"
        for id in $(xdotool search --onlyvisible --name '^Vendrix$' 2>/dev/null || true); do
            local WIDTH=0 HEIGHT=0 X=0 Y=0 SCREEN=0 WINDOW=0
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null || true)"
            if [ "$WIDTH" = "$want_w" ] && [ "$HEIGHT" = "$want_h" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    e2e_fail "no ${want_w}x${want_h} Vendrix window on $DISPLAY within ${timeout}s"
}

# Prints "X Y" of a window's top-left corner on the screen.
e2e_window_origin() {
    local WIDTH=0 HEIGHT=0 X=0 Y=0 SCREEN=0 WINDOW=0
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y"
}

# Presses mouse button 1 at (x, y) inside a window and holds it ~100 ms: a
# click shorter than a logic tick may fall between two snapshots.
e2e_click() {
    local id=$1 x=$2 y=$3 ox oy
    read -r ox oy < <(e2e_window_origin "$id")
    xdotool mousemove $((ox + x)) $((oy + y))
    sleep 0.05
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
}

# Holds a key (an xdotool key name) for ~100 ms.
e2e_key() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
}

e2e_close_window() { "$E2E_WM_CLOSE" "$1"; }

# A screenshot of the whole virtual screen into build/e2e-shots/NAME.png.
e2e_shot() { import -window root "$E2E_SHOTS/$1.png"; }
