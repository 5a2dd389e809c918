# shellcheck shell=bash
# Shared by scripts/run and scripts/test: packages, configure and build helpers.

TAMSEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TAMSEL_JOBS="${TAMSEL_JOBS:-$(nproc 2>/dev/null || echo 8)}"  # parallel jobs; set it to share the machine

TAMSEL_PACKAGES=(
    cmake ninja-build g++ ccache pkg-config patch
    juce-modules-source libxsimd-dev libgtest-dev libbenchmark-dev
    xvfb xauth openbox python3-mido zenity fusefat dosfstools
    libasound2-dev libfreetype-dev libfontconfig1-dev libgl-dev
    libx11-dev libxtst-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libxrender-dev
    clang libclang-rt-14-dev
)

tamsel_log() {
    printf '\n==> %s\n' "$*" >&2
}

tamsel_is_installed() {
    dpkg -s "$1" 2>/dev/null | grep -q '^Status: install ok installed'
}

# Installs whatever of TAMSEL_PACKAGES is missing; does nothing when all are there.
tamsel_ensure_packages() {
    local missing=() pkg
    for pkg in "${TAMSEL_PACKAGES[@]}"; do
        tamsel_is_installed "$pkg" || missing+=("$pkg")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0

    tamsel_log "installing ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# tamsel_configure BUILD_DIR [cmake -D options...]
tamsel_configure() {
    local dir="$1"; shift
    cmake -S "$TAMSEL_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
}

# tamsel_build BUILD_DIR [targets...]
tamsel_build() {
    local dir="$1"; shift
    local targets=()
    [[ $# -gt 0 ]] && targets=(--target "$@")
    cmake --build "$dir" -j"$TAMSEL_JOBS" "${targets[@]}"
}

# Runs a command with an X display: the plug-in's GUI modules want one even headless.
tamsel_with_display() {
    if [[ -n "${DISPLAY:-}" ]]; then
        "$@"
    else
        xvfb-run -a "$@"
    fi
}

# The tests that put windows on the desktop, as a ctest regular expression: they run with
# a window manager, all others without one.
TAMSEL_DESKTOP_TESTS='OnDesktop'

# Runs a command with an X display and a window manager, for tests that put windows on
# the desktop. A display the user already has keeps its own window manager.
tamsel_with_desktop() {
    if [[ -n "${DISPLAY:-}" ]]; then
        TAMSEL_WINDOW_MANAGER=1 "$@"
    else
        xvfb-run -a -s "-screen 0 2560x1600x24" "$TAMSEL_ROOT/scripts/with-window-manager" "$@"
    fi
}

# Busy loops that keep every core loaded while tests run, as on a shared CI machine:
# tamsel_start_load N starts N per core, tamsel_stop_load ends them. Each loop also ends by
# itself within a fraction of a second once the shell that started it is gone, so none
# outlives a script that was killed before it could stop them.
TAMSEL_LOAD_PIDS=()

tamsel_start_load() {
    local per_core="$1" cores count i parent=$$
    cores="$(nproc 2>/dev/null || echo 4)"
    count=$(( per_core * cores ))
    tamsel_log "under load: $count busy loops ($per_core per core)"
    for (( i = 0; i < count; i++ )); do
        ( while kill -0 "$parent" 2>/dev/null; do
              for (( j = 0; j < 20000; j++ )); do :; done
          done ) &
        TAMSEL_LOAD_PIDS+=($!)
    done
}

tamsel_stop_load() {
    [[ ${#TAMSEL_LOAD_PIDS[@]} -gt 0 ]] || return 0
    # Safe under set -e: the loops end by a signal, which wait reports as a failure.
    kill "${TAMSEL_LOAD_PIDS[@]}" 2>/dev/null || true
    wait "${TAMSEL_LOAD_PIDS[@]}" 2>/dev/null || true
    TAMSEL_LOAD_PIDS=()
    return 0
}

tamsel_bundle_path() {
    echo "$1/TamselVoro_artefacts/Release/VST3/Tamsel Voro.vst3"
}
