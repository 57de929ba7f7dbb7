# Installs the Debian packages the build needs, only those missing. Sourced by ./play and ./test.
# EGL and Mesa's OpenGL on the CPU let the accelerated renderer's tests run with no display.
LD_PACKAGES="g++ cmake ninja-build pkg-config ccache libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev zlib1g-dev
  fonts-dejavu-core nlohmann-json3-dev libgtest-dev libbenchmark-dev
  libegl1 libegl-mesa0 libgl1-mesa-dri"

ld_install_missing() {
  local missing="" p
  for p in $LD_PACKAGES "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "Need root or sudo to install:$missing" >&2
      return 1
    fi
  fi
  $sudo apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
}

# Configures once, then builds; a second run with nothing changed does almost nothing.
ld_build() {
  local dir="$1" type="$2" sanitize="$3"
  shift 3
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$LD_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DLD_SANITIZE="$sanitize" >/dev/null
  fi
  cmake --build "$dir" "$@"
}
