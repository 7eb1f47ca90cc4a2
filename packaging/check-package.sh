#!/usr/bin/env bash
# Checks the Debian package that `make package` built: control fields, file list, desktop and
# AppStream files, icons, manual page, and the unpacked velkor-cli on a known chain.
# Usage: packaging/check-package.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: check-package.sh BUILD_DIR}
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok:   $*"; }

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
src=$(cache_value CMAKE_HOME_DIRECTORY)
version=$(cache_value CMAKE_PROJECT_VERSION)
arch=$(dpkg --print-architecture)
deb="$build/velkor_${version}_${arch}.deb"
[[ -f $deb ]] || { echo "FAIL: no package $deb; run make package" >&2; exit 1; }
echo "Checking $deb"

# The window is expected whenever its sources are there and the build did not turn it off.
window=no
if [[ -f $src/ui/main.cpp && $(cache_value VELKOR_BUILD_UI) =~ ^(ON|on|1|TRUE|true|YES|yes)$ ]]; then
  window=yes
fi

# 1. Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == velkor ]] && pass "Package: velkor" || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] && pass "Version: $version" || fail "Version is '$(field Version)'"
[[ $(field Architecture) == "$arch" ]] && pass "Architecture: $arch" || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "      Depends: $depends"
has_dep() { [[ ", $depends," =~ ,\ "$1"[\ ,] ]]; }  # a name, then a version, a comma or the end
[[ $window == yes ]] && { has_dep qt6-qpa-plugins && pass "Depends on qt6-qpa-plugins" || fail "Depends lacks qt6-qpa-plugins"; }

# 2. The file list, exactly: nothing missing, nothing stray.
expected=(
  ./usr/bin/velkor-cli
  ./usr/share/doc/velkor/README.md
  ./usr/share/man/man1/velkor-cli.1.gz
)
[[ -f $src/docs/screenshot.png ]] && expected+=(./usr/share/doc/velkor/docs/screenshot.png)
if [[ $window == yes ]]; then
  expected+=(
    ./usr/bin/velkor
    ./usr/share/applications/velkor.desktop
    ./usr/share/metainfo/io.github.velkor.calculator.metainfo.xml
    ./usr/share/icons/hicolor/scalable/apps/velkor.svg
  )
  for size in 16 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/velkor.png")
  done
fi
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
if [[ $actual == "$wanted" ]]; then
  pass "file list (${#expected[@]} files)"
else
  fail "file list differs (< expected, > in package):"
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi

# 3. Unpack into a scratch root and check the files themselves.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
usr=$root/usr

if [[ $window == yes ]]; then
  desktop=$usr/share/applications/velkor.desktop
  if desktop-file-validate "$desktop"; then pass "desktop-file-validate velkor.desktop"; else fail "velkor.desktop does not validate"; fi
  tryexec=$(sed -n 's/^TryExec=//p' "$desktop")
  [[ -n $tryexec && -x $usr/bin/$tryexec ]] && pass "desktop entry starts $tryexec, which is in the package" \
    || fail "TryExec '$tryexec' is not in usr/bin"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [[ -f $usr/share/icons/hicolor/scalable/apps/$icon.svg ]] && pass "desktop icon '$icon' is installed" \
    || fail "desktop icon '$icon' is not installed"

  metainfo=$usr/share/metainfo/io.github.velkor.calculator.metainfo.xml
  if appstreamcli validate --no-net "$metainfo"; then pass "appstreamcli validate"; else fail "metainfo does not validate"; fi
  grep -q "<launchable type=\"desktop-id\">velkor.desktop</launchable>" "$metainfo" \
    && pass "metainfo launches velkor.desktop" || fail "metainfo does not name velkor.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" \
    && pass "metainfo lists release $version" || fail "metainfo lacks release $version"

  file -b "$usr/share/icons/hicolor/scalable/apps/velkor.svg" | grep -q "SVG" \
    && pass "icon SVG" || fail "velkor.svg is not an SVG image"
  for size in 16 32 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x${size}/apps/velkor.png
    if file -b "$png" | grep -q "^PNG image data, $size x $size,"; then pass "icon PNG ${size}x$size"
    else fail "icon ${size}x$size is $(file -b "$png")"; fi
  done
fi

# Every shared library the programs load comes from a package named in Depends.
owner() { { dpkg -S "$1" 2>/dev/null || true; } | head -n1 | cut -d: -f1; }
for program in "$usr"/bin/*; do
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$program" | awk -v so="$soname" '$1 == so { print $3 }')
    pkg=$(owner "$path")
    [[ -z $pkg && $path == /usr/* ]] && pkg=$(owner "${path#/usr}")
    [[ -z $pkg && $path != /usr/* ]] && pkg=$(owner "/usr$path")
    if [[ -z $pkg ]]; then fail "$(basename "$program"): no package holds $soname ($path)"
    elif has_dep "$pkg"; then pass "$(basename "$program"): $soname from $pkg, in Depends"
    else fail "$(basename "$program"): $soname comes from $pkg, which Depends lacks"; fi
  done
done

cmp -s "$usr/share/doc/velkor/README.md" "$src/README.md" && pass "README.md" || fail "README.md differs from the source"
if [[ -f $src/docs/screenshot.png ]]; then
  file -b "$usr/share/doc/velkor/docs/screenshot.png" | grep -q "^PNG image data" \
    && pass "screenshot beside the README" || fail "docs/screenshot.png is not a PNG"
fi

# 4. The unpacked command line program, run from an empty working directory.
cli=$usr/bin/velkor-cli
work=$root/work
mkdir "$work"
if (cd "$work" && "$cli" --version) | grep -q "$version"; then pass "velkor-cli --version names $version"
else fail "velkor-cli --version does not name $version"; fi

chain=(Xd Jc As Qs Jh Kh Ac 8c Xh 9h 8s Ad 7c 9c Js Qd 9d 6d Jd Kd 7s 6c 8d Qc Qh 7d Ah 6s Kc 6h Ks 7h Xc 9s 8h Xs)
want_chain='1. <XdJcAsQsJhKhAc8cXh9h8sAd7c9cJsQd9d6d><Jd><Kd><7s6c8dQc><Qh7dAh><6sKc6h><Ks><7h><Xc9s8hXs>'
want_fold='1. 8h-Xs  //  EFL=12  [YYY]  F(9): 18:1:1:4:3:3:1:1:4  //  (2,3,1,5,3,3,3,2,12)'
status=0
out=$(cd "$work" && "$cli" fold "${chain[@]}") || status=$?
if [[ $status -eq 0 && $out == "$want_chain"$'\n'"$want_fold" ]]; then
  pass "velkor-cli fold on the 36-card example"
else
  fail "velkor-cli fold exited $status and printed:"
  echo "$out" >&2
fi
left=$(ls -A "$work")
[[ -z $left ]] && pass "fold wrote no file" || fail "fold left files in the working directory: $left"

# 5. The manual page names every command and option of --help.
man_text=$(gzip -dc "$usr/share/man/man1/velkor-cli.1.gz" | sed 's/\\-/-/g')
helps=$("$cli" --help)
commands=$(echo "$helps" | awk '/^[A-Za-z ]*[Ss]ubcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }')
[[ -n $commands ]] || fail "found no commands in velkor-cli --help"
for cmd in $commands; do
  helps+=$'\n'$("$cli" "$cmd" --help)
  grep -Eq "^\.BI? $cmd( |$)" <<<"$man_text" && pass "manual page: command $cmd" || fail "manual page lacks command $cmd"
done
for opt in $(grep -o -- '--[a-z][a-z0-9-]*' <<<"$helps" | sort -u); do
  grep -Eq -- "^\.B[IR]? (.* )?$opt( |$)" <<<"$man_text" && pass "manual page: $opt" || fail "manual page lacks $opt"
done
if command -v groff >/dev/null; then
  warnings=$(gzip -dc "$usr/share/man/man1/velkor-cli.1.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
  [[ -z $warnings ]] && pass "manual page renders without warnings" || fail "groff warns: $warnings"
fi

# 6. apt can resolve the package's dependencies (simulated, changes nothing).
if apt-get -s -qq install "$(realpath "$deb")" >/dev/null 2>"$root/apt.err"; then
  pass "apt-get -s install resolves the dependencies"
else
  fail "apt-get -s install: $(cat "$root/apt.err")"
fi

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "All package checks passed."
