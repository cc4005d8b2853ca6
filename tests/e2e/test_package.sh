#!/usr/bin/env bash
# The Debian packages as a distribution takes them: built with
# dpkg-buildpackage (source and binaries), lintian and appstreamcli without
# an error or a warning (build-packages says so by its status), the files in
# place. Then a clean minimal Debian it makes itself (debootstrap
# --variant=minbase, from the package source this machine uses): the
# packages' dependencies first, then the packages with apt-get; the installed
# game run by a normal user through the desktop entry's Exec line, whose
# launcher must look as it does on the build machine (its fonts come with the
# packages), a host name saved, the game played to its options screen, a save
# folder that cannot be written still read; apt-get purge leaves the system as
# it was. Last, the previous version's packages with a player's saves,
# upgraded to these: the saves stay and the new game reads them.
# The clean system and the previous version's packages are kept in
# BUILD_DIR/clean-system and BUILD_DIR/packages-previous for the next run.
# Root only (chroot, mounts); status 77 (skipped) otherwise.
# Usage: test_package.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
source "$(dirname "$0")/lib_installed.sh"
SRC=$(cd "$(dirname "$0")/../.." && pwd)
if [ "$(id -u)" != 0 ]; then
    echo "[e2e] a clean system needs root (chroot, mounts); skipped" >&2
    exit 77
fi
for tool in dpkg-buildpackage lintian appstreamcli desktop-file-validate debootstrap compare; do
    command -v "$tool" >/dev/null || { echo "[e2e] FAIL: $tool is not installed (scripts/install-deps)" >&2; exit 1; }
done
e2e_init "$1" "$2"
ARCH=$(dpkg --print-architecture)
ROOT="$E2E_TMP/root"
PLAYER_HOME=/home/player

# ---------------------------------------------------------- clean up always
package_cleanup() {
    local pid
    for pid in $E2E_GAME_PID $E2E_PIDS; do kill "$pid" 2>/dev/null || true; done
    E2E_GAME_PID="" E2E_PIDS=""
    if mountpoint -q "$ROOT" 2>/dev/null; then
        umount -R "$ROOT" 2>/dev/null || umount -R -l "$ROOT" || true
    fi
    e2e_cleanup
}
trap package_cleanup EXIT

# ------------------------------------------------------------- the build
# nocheck: the headless tests run in this very `make test` already.
OUT="$E2E_BUILD_DIR/packages"
VERSION=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Version)
DEB_BUILD_OPTIONS=nocheck bash "$SRC/scripts/build-packages" "$OUT" "$(nproc)" >"$E2E_TMP/build.txt" 2>&1 ||
    e2e_fail "the package build, lintian or appstreamcli failed: $(tail -n 30 "$E2E_TMP/build.txt")"
DEB="$OUT/vendrix_${VERSION}_$ARCH.deb"
DATA_DEB="$OUT/vendrix-data_${VERSION}_all.deb"
[ -f "$DEB" ] && [ -f "$DATA_DEB" ] && [ -f "$OUT/vendrix_$VERSION.dsc" ] || e2e_fail "no packages in $OUT: $(ls "$OUT")"
! grep -E '^[EW]: ' "$OUT/lintian.txt" || e2e_fail "lintian has errors or warnings (above)"
e2e_log "built $(basename "$DEB"), $(basename "$DATA_DEB") and the source; lintian: no error, no warning"

dpkg-deb -x "$DEB" "$E2E_TMP/deb"
dpkg-deb -x "$DATA_DEB" "$E2E_TMP/deb"
for f in usr/games/vendrix usr/games/vendrix-bot usr/share/games/vendrix/gfx/titel.tga usr/share/games/vendrix/keys.dat \
    usr/share/doc/vendrix/copyright usr/share/doc/vendrix/changelog.gz usr/share/doc/vendrix-data/copyright \
    usr/share/man/man6/vendrix.6.gz usr/share/man/man6/vendrix-bot.6.gz; do
    [ -e "$E2E_TMP/deb/$f" ] || e2e_fail "the packages hold no /$f"
done
zcat "$E2E_TMP/deb/usr/share/man/man6/vendrix.6.gz" | grep -q '^\.I /usr/share/games/vendrix$' ||
    e2e_fail "vendrix(6) does not name /usr/share/games/vendrix"
dpkg-deb -f "$DEB" Built-Using | grep -q '^imgui (= ' || e2e_fail "Built-Using does not name imgui"
dpkg-deb -f "$DEB" Depends | grep -q 'fonts-dejavu-core' || e2e_fail "vendrix does not depend on its launcher's fonts"
[ "$(dpkg-deb -f "$DATA_DEB" Architecture)" = all ] || e2e_fail "vendrix-data is not Architecture: all"
metainfo=$(ls "$E2E_TMP"/deb/usr/share/metainfo/*.metainfo.xml)
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
DESKTOP="$E2E_TMP/deb/usr/share/applications/$id.desktop"
[ -f "$DESKTOP" ] || e2e_fail "no desktop entry named after the metainfo's id $id"
desktop-file-validate "$DESKTOP" || e2e_fail "the desktop entry does not validate"
# The Exec line as a desktop runs it (the field codes a launcher fills in are dropped).
EXEC=$(sed -n 's/^Exec=//p' "$DESKTOP" | sed 's/ *%[fFuUick]//g')
[ -n "$EXEC" ] || e2e_fail "the desktop entry has no Exec line"
e2e_log "files in place; Built-Using, Depends, metainfo ($id), desktop entry (Exec=$EXEC)"

# ---------------------------------------- the previous version's packages
# Built once from the commit that made that version, and kept.
PREV_VERSION=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -o 1 -c 1 -S Version)
PREV_OUT="$E2E_BUILD_DIR/packages-previous/$PREV_VERSION"
PREV_DEB="$PREV_OUT/vendrix_${PREV_VERSION}_$ARCH.deb"
PREV_DATA_DEB="$PREV_OUT/vendrix-data_${PREV_VERSION}_all.deb"
if [ ! -f "$PREV_DEB" ] || [ ! -f "$PREV_DATA_DEB" ]; then
    commit=$(git -C "$SRC" log --format=%H -S"vendrix ($PREV_VERSION)" -- debian/changelog 2>/dev/null | tail -n 1)
    [ -n "$commit" ] || e2e_fail "no commit made version $PREV_VERSION (a source tree without its history?)"
    mkdir -p "$E2E_TMP/prev-src"
    git -C "$SRC" archive "$commit" | tar -x -C "$E2E_TMP/prev-src"
    # Its own script, whose verdicts (lintian on an older tree) do not count here.
    DEB_BUILD_OPTIONS=nocheck bash "$E2E_TMP/prev-src/scripts/build-packages" "$E2E_TMP/prev-out" "$(nproc)" \
        >"$E2E_TMP/prev-build.txt" 2>&1 || true
    ls "$E2E_TMP"/prev-out/vendrix*_"$PREV_VERSION"_*.deb >/dev/null 2>&1 ||
        e2e_fail "the packages of $PREV_VERSION ($commit) did not build: $(tail -n 30 "$E2E_TMP/prev-build.txt")"
    mkdir -p "$PREV_OUT"
    mv "$E2E_TMP"/prev-out/vendrix*_"$PREV_VERSION"_*.deb "$PREV_OUT/"
    e2e_log "built the packages of $PREV_VERSION from $commit"
fi

# ------------------------------------------------------ the clean system
# A minimal Debian from the first Debian source this machine's apt uses, with
# this machine's binary sources, a /etc/hosts (minbase has none) and a user.
# One test at a time builds or uses it.
CLEAN="$E2E_BUILD_DIR/clean-system"
mkdir -p "$CLEAN/apt-archives/partial"
exec 9>"$CLEAN/lock"
flock 9
machine_sources() {
    # The deb stanzas of deb822 files and the deb lines of one-line files.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[^\n]*(^| )deb( |\n|$)/' "$f"
    done
}
machine_list_lines() { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | grep -E '^deb ' || true; }
mirror() {
    local uri
    uri=$(machine_sources | sed -n 's/^URIs: *\([^ ]*\).*/\1/p' | grep -v security | head -n 1)
    [ -n "$uri" ] || uri=$(machine_list_lines | awk '$2 !~ /security/ { print $2; exit }')
    echo "${uri:-http://deb.debian.org/debian}"
}
# What the clean system does, as root in it.
in_root() { chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }
BASE="$CLEAN/bookworm-minbase"
if [ ! -f "$BASE/.complete" ]; then
    rm -rf "$BASE"
    e2e_log "debootstrap --variant=minbase bookworm from $(mirror) (once; kept in $BASE)"
    debootstrap --variant=minbase --cache-dir="$CLEAN/apt-archives" bookworm "$BASE" "$(mirror)" \
        >"$E2E_TMP/debootstrap.log" 2>&1 || e2e_fail "debootstrap failed: $(tail -n 20 "$E2E_TMP/debootstrap.log")"
    rm -f "$BASE/etc/apt/sources.list"
    machine_sources >"$BASE/etc/apt/sources.list.d/machine.sources"
    machine_list_lines >"$BASE/etc/apt/sources.list.d/machine.list"
    printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$BASE/etc/hosts"
    chroot "$BASE" apt-get update -qq >"$E2E_TMP/update.log" 2>&1 || e2e_fail "apt-get update failed: $(cat "$E2E_TMP/update.log")"
    chroot "$BASE" apt-get clean
    touch "$BASE/.complete"
fi

# A fresh system for this run on top of the kept one; the packages and the
# X server's socket shown into it.
mkdir -p "$ROOT" "$E2E_TMP/upper" "$E2E_TMP/work"
mount -t overlay overlay -o "lowerdir=$BASE,upperdir=$E2E_TMP/upper,workdir=$E2E_TMP/work" "$ROOT"
mount -t proc proc "$ROOT/proc"
mount --rbind /dev "$ROOT/dev"
mount --make-rslave "$ROOT/dev"
mount --bind "$CLEAN/apt-archives" "$ROOT/var/cache/apt/archives"
mkdir -p "$ROOT/mnt/debs" "$ROOT/mnt/previous" "$ROOT/tmp/.X11-unix"
mount --bind "$OUT" "$ROOT/mnt/debs"
mount --bind "$PREV_OUT" "$ROOT/mnt/previous"
mount --bind /tmp/.X11-unix "$ROOT/tmp/.X11-unix"
mkdir -p "$ROOT$PLAYER_HOME"
chown 65534:65534 "$ROOT$PLAYER_HOME"

# apt-get install in the clean system; the package lists are refreshed once
# when the kept ones have gone stale.
install_in_root() {
    in_root apt-get install -y -qq --no-install-recommends "$@" >"$E2E_TMP/install.log" 2>&1 && return 0
    in_root apt-get update -qq >>"$E2E_TMP/install.log" 2>&1
    in_root apt-get install -y -qq --no-install-recommends "$@" >>"$E2E_TMP/install.log" 2>&1 ||
        e2e_fail "apt-get install $* failed: $(tail -n 30 "$E2E_TMP/install.log")"
}
DEBS=(/mnt/debs/"$(basename "$DEB")" /mnt/debs/"$(basename "$DATA_DEB")")
# What the packages need comes first, as piuparts does: what is compared
# after the purge is the system with their dependencies.
deps=$(in_root apt-get install -s --no-install-recommends "${DEBS[@]}" | awk '/^Inst / && $2 !~ /^vendrix/ { print $2 }')
[ -z "$deps" ] || install_in_root $deps
e2e_log "clean system ready, with the packages' dependencies: $(echo $deps | wc -w) packages"

# Every path, kind, size, mode and link target, but for what a run of
# programs and apt always changes (logs, caches, lists, dpkg's own records,
# the player's home, the mounts).
system_listing() {
    (cd "$ROOT" && find . -xdev \( -path ./proc -o -path ./dev -o -path ./tmp -o -path ./run -o -path ./mnt \
        -o -path ./home -o -path ./root -o -path ./var/log -o -path ./var/cache -o -path ./var/lib/apt \
        -o -path ./var/lib/dpkg -o -path ./etc/ld.so.cache \) -prune -o -printf '%p %y %s %m %l\n' | sort)
}
system_listing >"$E2E_TMP/system-before"
in_root dpkg-query -W -f='${Package} ${Version}\n' | sort >"$E2E_TMP/pkgs-before"

install_in_root "${DEBS[@]}"
touch "$E2E_TMP/installed"
sleep 1
e2e_log "installed $VERSION with apt-get"

# ----------------------------------------------------------------- play
# inst_start_as_player (lib_installed.sh) for the clean system: the player
# (uid 65534) with HOME=/home/player and nothing else of this test's
# environment; PLAYER_HOME given is the folder as this side sees it.
inst_start_as_player() {
    shift
    chroot --userspec=65534:65534 "$ROOT" env -i HOME="$PLAYER_HOME" USER=player LOGNAME=player \
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games DISPLAY="$DISPLAY" \
        VENDRIX_NO_MESSAGEBOX=1 VENDRIX_DISCOVERY_INTERFACES=lo VENDRIX_LAUNCHER_SCALE=1 LC_ALL=C.UTF-8 \
        sh -c 'cd "$HOME" && exec "$@"' sh "$@" >"$E2E_TMP/vendrix.log" 2>&1 &
    E2E_GAME_PID=$!
    e2e_log "started in the clean system as the player ($E2E_GAME_PID): $*"
}
launcher_shot() {
    local ox oy
    read -r ox oy < <(e2e_window_origin "$1")
    import -window root -crop "332x256+$ox+$oy" +repage "$E2E_SHOTS/$2.png"
}
quiet_log() { grep -v ALSA "$E2E_TMP/vendrix.log" || true; }

# The launcher in the clean system, next to the build's own on this machine,
# which has every font: the same picture, so no label is cut or replaced.
# Both with the same environment (no port base of this test's own).
mkdir -p "$E2E_TMP/build-home"
env -i HOME="$E2E_TMP/build-home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" VENDRIX_NO_MESSAGEBOX=1 \
    VENDRIX_DISCOVERY_INTERFACES=lo VENDRIX_LAUNCHER_SCALE=1 LC_ALL=C.UTF-8 "$E2E_GAME_DIR/vendrix" >"$E2E_TMP/build-launcher.log" 2>&1 &
E2E_GAME_PID=$!
sleep 0.3
win=$(e2e_wait_window 332 256)
sleep 1
launcher_shot "$win" launcher-build-machine
e2e_close_window "$win"
e2e_wait_exit 10
inst_start_as_player - sh -c "exec $EXEC"
win=$(e2e_wait_window 332 256)
sleep 1
launcher_shot "$win" launcher-clean-system
e2e_close_window "$win"
e2e_wait_exit 10
[ -z "$(quiet_log)" ] || e2e_fail "the launcher in the clean system said: $(quiet_log)"
differ=$(compare -metric AE "$E2E_SHOTS/launcher-build-machine.png" "$E2E_SHOTS/launcher-clean-system.png" null: 2>&1 || true)
[ "$differ" = 0 ] || e2e_fail "the launcher in the clean system differs from the build machine's in $differ pixels (e2e-shots/$E2E_NAME)"
e2e_log "the launcher in the clean system looks as on the build machine"

inst_play_and_save "$ROOT$PLAYER_HOME" sh -c "exec $EXEC"
[ -z "$(quiet_log)" ] || e2e_fail "the installed game said: $(quiet_log)"
e2e_log "played through \"Exec=$EXEC\" as a normal user"

# A save folder that cannot be written: said once, the player's host name
# still read from it, and nothing written there.
saves="$ROOT$PLAYER_HOME/.local/share/vendrix"
chmod 555 "$saves"
touch "$E2E_TMP/read-only"
inst_start_as_player - sh -c "exec $EXEC"
win=$(e2e_wait_window 332 256)
sleep 0.5
e2e_click "$win" 210 40  # "2 Player": the host name box shows what was saved
sleep 0.3
launcher_shot "$win" launcher-read-only-saves
e2e_close_window "$win"
e2e_wait_exit 10
[ "$(grep -c 'is not writable' "$E2E_TMP/vendrix.log")" = 1 ] && grep -q "read from there" "$E2E_TMP/vendrix.log" ||
    e2e_fail "a save folder that cannot be written: not said once: $(quiet_log)"
[ -z "$(find "$saves" -newer "$E2E_TMP/read-only" -print -quit)" ] || e2e_fail "the folder that cannot be written was written"
chmod 700 "$saves"
e2e_log "a save folder that cannot be written is read, and said so once"

# No HOME: the account's home from the password database (nobody's,
# /nonexistent, cannot be made), said once, and the game goes on.
chroot --userspec=65534:65534 "$ROOT" env -i PATH=/usr/bin:/bin:/usr/games DISPLAY="$DISPLAY" \
    VENDRIX_NO_MESSAGEBOX=1 VENDRIX_DISCOVERY_INTERFACES=lo VENDRIX_LAUNCHER_SCALE=1 /usr/games/vendrix >"$E2E_TMP/vendrix.log" 2>&1 &
E2E_GAME_PID=$!
win=$(e2e_wait_window 332 256)
nobody_home=$(in_root getent passwd 65534 | cut -d: -f6)
[ "$(grep -c "without saving" "$E2E_TMP/vendrix.log")" = 1 ] && grep -q "\"$nobody_home/.local/share/vendrix\"" "$E2E_TMP/vendrix.log" ||
    e2e_fail "without HOME: not said once, naming $nobody_home: $(quiet_log)"
e2e_close_window "$win"
e2e_wait_exit 10
e2e_log "without HOME: said once that nothing is saved in $nobody_home/.local/share/vendrix"

written=$(find "$ROOT/usr/share/games/vendrix" -newer "$E2E_TMP/installed" -print -quit)
[ -z "$written" ] || e2e_fail "the game wrote into its data folder: $written"

# ----------------------------------------------------- purge: as it was
in_root apt-get purge -y -qq vendrix vendrix-data >"$E2E_TMP/purge.log" 2>&1 ||
    e2e_fail "apt-get purge failed: $(cat "$E2E_TMP/purge.log")"
in_root dpkg-query -W -f='${Package} ${Version}\n' | sort >"$E2E_TMP/pkgs-after"
diff "$E2E_TMP/pkgs-before" "$E2E_TMP/pkgs-after" >&2 || e2e_fail "the set of installed packages changed"
system_listing >"$E2E_TMP/system-after"
diff "$E2E_TMP/system-before" "$E2E_TMP/system-after" >&2 || e2e_fail "the clean system differs after the purge (above)"
e2e_log "purged; the clean system is as it was"

# --------------------------------------- an upgrade keeps the player's saves
rm -rf "$saves"
install_in_root /mnt/previous/"$(basename "$PREV_DEB")" /mnt/previous/"$(basename "$PREV_DATA_DEB")"
inst_play_and_save "$ROOT$PLAYER_HOME" /usr/games/vendrix
# The player's other files, as a player of that version has them.
printf '\000\021\000\037\000\036\000\040\000\020\000\022\000\031\000\061' >"$saves/keys.cfg"
hiscore_file dru >"$saves/hiscores.dat"
chown 65534:65534 "$saves"/*
(cd "$saves" && md5sum keys.cfg hiscores.dat hostname.dat) >"$E2E_TMP/saves.md5"
e2e_log "$PREV_VERSION installed and played; the player's saves: $(ls "$saves" | tr '\n' ' ')"

install_in_root "${DEBS[@]}"
[ "$(in_root dpkg-query -W -f='${Version}' vendrix)" = "$VERSION" ] || e2e_fail "vendrix was not upgraded to $VERSION"
(cd "$saves" && md5sum -c --quiet "$E2E_TMP/saves.md5") >&2 || e2e_fail "the upgrade changed the player's saves"
# The new game reads them without a complaint and plays on with them.
inst_play_and_save "$ROOT$PLAYER_HOME" sh -c "exec $EXEC"
[ -z "$(quiet_log)" ] || e2e_fail "after the upgrade the game said: $(quiet_log)"
(cd "$saves" && md5sum -c --quiet <(grep -v hostname.dat "$E2E_TMP/saves.md5")) >&2 ||
    e2e_fail "the new game rewrote keys.cfg or hiscores.dat without being asked"
e2e_log "upgraded $PREV_VERSION to $VERSION: the player's saves stayed and the new game plays with them"
in_root apt-get purge -y -qq vendrix vendrix-data >"$E2E_TMP/purge.log" 2>&1 || e2e_fail "apt-get purge failed"
echo "PASS"
