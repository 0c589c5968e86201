# Shared set-up of run.sh, test.sh and bench.sh: installs the Debian packages
# that are missing, then configures a build folder.
# Usage: . tools/setup.sh; kit_configure <build-dir> <cmake args...>

KIT_PACKAGES=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libx11-dev zlib1g-dev libpng-dev libjpeg62-turbo-dev
  libogg-dev libvorbis-dev libmpg123-dev liblua5.1-0-dev
  libboost-dev libboost-serialization1.74-dev
  libgl-dev libegl-dev libgl1-mesa-dri libglx-mesa0
  libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
  xvfb xauth imagemagick x11-utils xdotool openbox
  vorbis-tools lame librsvg2-bin python3-pil fonts-dejavu-core
  clang libclang-rt-14-dev
)

kit_install_missing() {
  local missing=()
  for p in "${KIT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

kit_configure() {
  local dir=$1; shift
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # The data scripts run on Debian's own interpreter, the one its python3-pil
  # serves (a python3 earlier on the PATH may lack it).
  local python=()
  [ -x /usr/bin/python3 ] && python=(-DPython3_EXECUTABLE=/usr/bin/python3)
  cmake -S "$KIT_ROOT" -B "$dir" -G Ninja "${launcher[@]}" "${python[@]}" "$@" >/dev/null
}

KIT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KIT_JOBS=${KIT_JOBS:-$(nproc)}
