# Shared by scripts/run and scripts/test: finds the project and installs what is missing.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "Installing packages needs root or sudo: $*" >&2
        return 1
    fi
}

# Installs what the lists name (default: scripts/packages) and the system lacks.
install_missing_packages() {
    local wanted missing=() lists=("$@")
    [ ${#lists[@]} -gt 0 ] || lists=("$ROOT/scripts/packages")
    wanted=$(cat "${lists[@]}" | grep -v '^#' | grep -v '^$')
    for pkg in $wanted; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

# Compiling uses every core.
build_jobs() {
    nproc
}

# Tests that drive windows, OpenGL and real timing run at most eight at a time: more would only
# make them wait for each other.
test_jobs() {
    local n
    n=$(nproc)
    [ "$n" -gt 8 ] && n=8
    echo "$n"
}

configure_and_build() {
    local preset="$1"; shift
    cd "$ROOT"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(build_jobs)" "$@"
}
