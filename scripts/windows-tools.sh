# Sourced by the scripts that build for Windows: installs the cross compiler
# and Wine from Debian's packages when they are missing and this runs as
# root, and offers start_wine, which starts Wine's server and prefix.

if ! command -v i686-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
    if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
        echo "needs i686-w64-mingw32-g++-posix and wine (Debian: g++-mingw-w64-i686-posix," \
             "wine, wine32:i386); run as root to have them installed" >&2
        exit 1
    fi
    dpkg --add-architecture i386
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        g++-mingw-w64-i686-posix wine wine32:i386 >/dev/null
fi

# Wine's helper processes would hold CTest's output open: start the server
# and the prefix first, and stop them whatever happens.
start_wine() {
    export WINEDEBUG=-all WINEARCH=win32 WINEPREFIX="$PWD/build/mingw/wineprefix"
    mkdir -p "$WINEPREFIX"
    trap 'wineserver -k 2>/dev/null || true' EXIT
    # A server already running for this prefix serves as well.
    wineserver -p || true
    wineboot --init >"$WINEPREFIX/../wineboot.log" 2>&1 || true
}
