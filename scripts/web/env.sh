# Sourced by every web script: the settings Debian's emscripten 3.1.6 needs
# on this system, in one place. Each line says which fault it works around.

# emcc's JS optimiser imports `acorn`, which Debian installs for node under
# /usr/share/nodejs, a folder node does not search by itself ("Cannot find
# module 'acorn'").
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# node 18 and later have a global fetch, and emscripten's generated loader
# then fetches the .wasm by file name under node ("Failed to parse URL from
# ...wasm"), which also breaks autoconf's "can we run what we compiled" check.
export NODE_OPTIONS="--no-experimental-fetch${NODE_OPTIONS:+ $NODE_OPTIONS}"

# Debian's emscripten ships its system libraries prebuilt and its cache
# frozen: "ports" (-sUSE_SDL=2, -sUSE_ZLIB=1) would download and fail with
# "FROZEN_CACHE is set". The libraries come from Debian's sources instead
# (scripts/web/build-deps).

# Exceptions are off in emscripten unless asked for at compile and at link;
# libopenmpt reports a module it cannot read by throwing.
export VX_WEB_CXXFLAGS="-fexceptions"
