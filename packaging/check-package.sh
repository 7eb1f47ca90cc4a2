#!/usr/bin/env bash
# Checks the Debian package that `make package` built: lintian, control fields, file list,
# copyright and changelog, desktop and AppStream files, icons, manual pages against each
# program's --help, and the unpacked velkor-cli on a known chain.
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

# 1. lintian. The package ships no overrides (the file list below holds none): a warning is
# mended, not silenced.
if lintian_out=$(lintian --fail-on error,warning --display-level '>=warning' "$deb" 2>&1); then
  pass "lintian: no error or warning"
else
  fail "lintian:"
  echo "$lintian_out" >&2
fi

# 2. Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
maintainer=$(field Maintainer)
[[ $maintainer =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]] && pass "Maintainer: $maintainer" \
  || fail "Maintainer '$maintainer' is not of the form Name <address>"
[[ $(field Package) == velkor ]] && pass "Package: velkor" || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] && pass "Version: $version" || fail "Version is '$(field Version)'"
[[ $(field Architecture) == "$arch" ]] && pass "Architecture: $arch" || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "      Depends: $depends"
has_dep() { [[ ", $depends," =~ ,\ "$1"[\ ,] ]]; }  # a name, then a version, a comma or the end
if [[ $window == yes ]]; then
  # Qt loads its platform plugin at run time, out of sight of shlibdeps: the X11 one must come
  # with a package that Depends names.
  xcb=$({ dpkg -S 'qt6/plugins/platforms/libqxcb.so' 2>/dev/null || true; } | head -n1 | cut -d: -f1)
  [[ -n $xcb ]] && has_dep "$xcb" && pass "Depends on $xcb, which holds Qt's xcb plugin" \
    || fail "Depends lacks the package of Qt's xcb plugin (${xcb:-none found})"
fi

# 3. The file list, exactly: nothing missing, nothing stray.
desktop_id=io.github.velkor.calculator
expected=(
  ./usr/bin/velkor-cli
  ./usr/share/doc/velkor/README.md
  ./usr/share/doc/velkor/changelog.gz
  ./usr/share/doc/velkor/copyright
  ./usr/share/man/man1/velkor-cli.1.gz
  ./usr/share/bash-completion/completions/velkor-cli
  ./usr/share/zsh/vendor-completions/_velkor-cli
  ./usr/share/fish/vendor_completions.d/velkor-cli.fish
)
[[ -f $src/docs/screenshot.png ]] && expected+=(./usr/share/doc/velkor/docs/screenshot.png)
[[ -f $src/docs/statistics.png ]] && expected+=(./usr/share/doc/velkor/docs/statistics.png)
if [[ $window == yes ]]; then
  expected+=(
    ./usr/bin/velkor
    ./usr/share/doc/velkor/docs/fold.png
    ./usr/share/doc/velkor/guide/guide.html
    ./usr/share/doc/velkor/guide/guide.ru.html
    ./usr/share/velkor/translations/velkor_ru.qm
    ./usr/share/man/man1/velkor.1.gz
    ./usr/share/applications/$desktop_id.desktop
    ./usr/share/mime/packages/$desktop_id.xml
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

# 4. Unpack into a scratch root and check the files themselves.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
usr=$root/usr
doc=$usr/share/doc/velkor

# The copyright file is machine-readable and carries the licence text of LICENSE word for word.
head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  && pass "copyright file in the machine-readable format" || fail "copyright file lacks the Format line"
grep -qx 'License: Expat' "$doc/copyright" && pass "copyright: License: Expat (MIT)" \
  || fail "copyright does not name the Expat (MIT) licence"
licence_text() { sed -n '/^Permission is hereby granted/,$p'; }
if [[ -n $(licence_text <"$src/LICENSE") ]] && cmp -s <(licence_text <"$src/LICENSE" | sed '/^$/d') \
     <(sed -n '/^License: Expat$/,/^$/p' "$doc/copyright" | sed -n '2,$s/^ //p' | sed '/^\.$/d; /^$/d' | licence_text); then
  pass "copyright carries the licence text of LICENSE"
else
  fail "the licence text in copyright differs from LICENSE"
fi

# The changelog is gzipped and its newest entry is this version.
if gzip -t "$doc/changelog.gz" 2>/dev/null; then
  top=$(gzip -dc "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>&1)
  [[ $top == "$version" ]] && pass "changelog.gz: newest entry $version" \
    || fail "changelog.gz: newest entry is '$top', not $version"
else
  fail "changelog.gz is not gzip data"
fi

if [[ $window == yes ]]; then
  desktop=$usr/share/applications/$desktop_id.desktop
  if desktop-file-validate "$desktop"; then pass "desktop-file-validate $desktop_id.desktop"
  else fail "$desktop_id.desktop does not validate"; fi
  entry() { sed -n "s/^$1=//p" "$desktop"; }
  [[ $(entry Categories) == 'Utility;Calculator;' ]] && pass "one main category: Utility;Calculator;" \
    || fail "Categories is '$(entry Categories)'"
  for word in patience solitaire cards chain; do
    [[ ";$(entry Keywords)" == *";$word;"* ]] && pass "keyword $word" || fail "Keywords lack $word"
  done
  for key in Name GenericName Comment Keywords; do
    # Cyrillic letters are two bytes in UTF-8, the first of them 0xD0 or 0xD1.
    entry "$key\\[ru\\]" | LC_ALL=C grep -q $'[\xd0\xd1]' && pass "desktop entry $key[ru] in Russian" \
      || fail "desktop entry lacks a Russian $key[ru]"
  done
  # The window names itself by the same id (setDesktopFileName), so docks match it to the entry.
  LC_ALL=C grep -qaF "$desktop_id" "$usr/bin/velkor" && pass "the window carries the desktop id $desktop_id" \
    || fail "usr/bin/velkor does not carry the desktop id $desktop_id"
  # Task files: the entry takes a file (%f) and names their type, which the package defines.
  [[ $(entry Exec) == *' %f' ]] && pass "desktop entry passes the file it opens (%f)" \
    || fail "desktop entry Exec '$(entry Exec)' does not end with %f"
  mime_xml=$usr/share/mime/packages/$desktop_id.xml
  mime_type=$(entry MimeType)
  mime_type=${mime_type%;}
  defined=$(python3 -c 'import sys, xml.etree.ElementTree as E
ns = "{http://www.freedesktop.org/standards/shared-mime-info}"
for t in E.parse(sys.argv[1]).getroot().findall(ns + "mime-type"):
    print(t.get("type"), " ".join(g.get("pattern") for g in t.findall(ns + "glob")))' "$mime_xml" 2>&1)
  [[ $defined == "$mime_type *.vkt" ]] && pass "MIME type $mime_type for *.vkt, as the entry names it" \
    || fail "MimeType '$mime_type' of the entry against the package's MIME file: $defined"
  # A scratch database in a data folder of its own, where any complaint is about the file.
  mime_db=$root/data/mime
  mkdir -p "$mime_db/packages"
  cp "$mime_xml" "$mime_db/packages/"
  if XDG_DATA_HOME=$root/data update-mime-database "$mime_db" 2>"$root/mime.err" && grep -qx "$mime_type:\*.vkt" "$mime_db/globs" \
     && [[ ! -s $root/mime.err ]]; then
    pass "update-mime-database takes the MIME file"
  else
    fail "update-mime-database: $(cat "$root/mime.err")"
  fi
  tryexec=$(sed -n 's/^TryExec=//p' "$desktop")
  [[ -n $tryexec && -x $usr/bin/$tryexec ]] && pass "desktop entry starts $tryexec, which is in the package" \
    || fail "TryExec '$tryexec' is not in usr/bin"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [[ -f $usr/share/icons/hicolor/scalable/apps/$icon.svg ]] && pass "desktop icon '$icon' is installed" \
    || fail "desktop icon '$icon' is not installed"

  metainfo=$usr/share/metainfo/io.github.velkor.calculator.metainfo.xml
  # Clean means no issue at all, not even a pedantic one: the exit status lets infos pass.
  if report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) && ! grep -q '^[EWIP]: ' <<<"$report"; then
    pass "appstreamcli validate --pedantic: no issue"
  else
    fail "appstreamcli validate --pedantic:"; echo "$report" >&2
  fi
  # The values, read with XPath so that layout and attribute order do not matter.
  xq() { python3 -c 'import sys, xml.etree.ElementTree as E
print("\n".join(" ".join("".join(e.itertext()).split()) for e in E.parse(sys.argv[1]).getroot().findall(sys.argv[2])))' \
    "$metainfo" "$1"; }
  [[ $(xq id) == "$desktop_id" ]] && pass "component id $desktop_id" || fail "component id is '$(xq id)'"
  [[ $(xq "launchable[@type='desktop-id']") == "$desktop_id.desktop" ]] \
    && pass "metainfo launches $desktop_id.desktop" || fail "metainfo launchable is '$(xq launchable)'"
  [[ $(xq provides/mediatype) == "$mime_type" ]] && pass "metainfo provides the task files' type $mime_type" \
    || fail "metainfo provides mediatype '$(xq provides/mediatype)', not $mime_type"
  [[ $(xq project_license) == MIT ]] && pass "project_license MIT" || fail "project_license is '$(xq project_license)'"
  [[ -n $(xq developer_name) ]] && pass "developer: $(xq developer_name)" || fail "metainfo names no developer"
  notes=$(xq "releases/release[@version='$version']/description")
  [[ -n $notes ]] && pass "release $version with its notes" || fail "metainfo lacks release $version with a description"
  [[ -n $(xq "name[@{http://www.w3.org/XML/1998/namespace}lang='ru']") && \
     -n $(xq "summary[@{http://www.w3.org/XML/1998/namespace}lang='ru']") ]] \
    && pass "metainfo name and summary in Russian" || fail "metainfo lacks a Russian name or summary"
  # AppStream wants remote addresses for these; the project has none yet (see the README).
  [[ -z $(xq url)$(xq screenshots) ]] && pass "no url, no screenshot" || fail "metainfo has a url or screenshots"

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

# 5. The unpacked command line program, run from an empty working directory.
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

# 6. Each manual page names every command and option of its program's --help, and renders cleanly.
man_text() { gzip -dc "$usr/share/man/man1/$1.1.gz" | sed 's/\\-/-/g'; }
check_options() {  # PAGE HELP_TEXT
  local page=$1 helps=$2 opt text
  text=$(man_text "$page")
  for opt in $(grep -o -- '--[a-z][a-z0-9-]*' <<<"$helps" | sort -u); do
    grep -Eq -- "^\.B[IR]? (.* )?$opt( |$)" <<<"$text" && pass "$page(1): $opt" || fail "$page(1) lacks $opt"
  done
  # And the other way: every option that the page's OPTIONS section describes is in --help.
  for opt in $(sed -n '/^\.SH OPTIONS/,/^\.SH /p' <<<"$text" | grep -E '^\.(B|BI|BR) ' \
                 | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -Eq -- "$opt([^a-z0-9-]|$)" <<<"$helps" || fail "$page(1) describes $opt, which --help does not know"
  done
  if command -v groff >/dev/null; then
    warnings=$(gzip -dc "$usr/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
    [[ -z $warnings ]] && pass "$page(1) renders without warnings" || fail "groff warns on $page(1): $warnings"
  fi
}
helps=$("$cli" --help)
commands=$(echo "$helps" | awk '/^[A-Za-z ]*[Ss]ubcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }')
[[ -n $commands ]] || fail "found no commands in velkor-cli --help"
for cmd in $commands; do
  helps+=$'\n'$("$cli" "$cmd" --help)
  grep -Eq "^\.BI? $cmd( |$)" <<<"$(man_text velkor-cli)" && pass "velkor-cli(1): command $cmd" \
    || fail "velkor-cli(1) lacks command $cmd"
done
check_options velkor-cli "$helps"
if [[ $window == yes ]]; then
  # Without a display, as a packager's build machine runs it: --help and --version need none.
  headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  if window_help=$(cd "$work" && "${headless[@]}" "$usr/bin/velkor" --help 2>&1) && [[ -n $window_help ]]; then
    check_options velkor "$window_help"
  else
    fail "velkor --help without a display failed: $window_help"
  fi
  if (cd "$work" && "${headless[@]}" "$usr/bin/velkor" --version 2>&1) | grep -q "$version"; then
    pass "velkor --version names $version, without a display"
  else
    fail "velkor --version without a display does not name $version"
  fi
  [[ -z $(ls -A "$work") ]] || fail "velkor --help or --version left files: $(ls -A "$work")"
fi

# 7. The shells load the completions that the package installs, and complete from them.
completions=$usr/share
if got=$(bash -c 'source "$1"; COMP_WORDS=(velkor-cli search --rv ""); COMP_CWORD=3; _velkor_cli
                  printf "%s " "${COMPREPLY[@]}"' bash "$completions/bash-completion/completions/velkor-cli" 2>&1) \
   && [[ $got == "One Many " ]]; then
  pass "bash completes --rv from the installed completion"
else
  fail "bash completion of --rv gave: $got"
fi
if command -v zsh >/dev/null; then
  zsh -n "$completions/zsh/vendor-completions/_velkor-cli" && pass "zsh reads its completion" \
    || fail "zsh cannot read $completions/zsh/vendor-completions/_velkor-cli"
else
  fail "zsh is not installed (scripts/install-deps.sh check)"
fi
if command -v fish >/dev/null; then
  got=$(fish -c 'source $argv[1]; complete -C "velkor-cli search --pt-kind a"' \
        "$completions/fish/vendor_completions.d/velkor-cli.fish" 2>&1 | cut -f1 | tr '\n' ',')
  [[ $got == "a card,at position," ]] && pass "fish completes --pt-kind from its completion" \
    || fail "fish completion of --pt-kind gave: $got"
else
  fail "fish is not installed (scripts/install-deps.sh check)"
fi

# 8. The documentation's commands, as they are written.
# The first example block of velkor-cli(1), a command per line (continued lines joined), run by a
# shell with the unpacked velkor-cli first on PATH.
examples=$(man_text velkor-cli | awk '/^\.SH EXAMPLES/ { on = 1 } on && /^\.EX/ { block = 1; next }
                                      block && /^\.EE/ { exit } block { print }' |
           sed 's/\\(dq/"/g; s/\\(aq/'"'"'/g; s/\\e/\\/g')
if [[ -z $examples ]]; then
  fail "velkor-cli(1) has no example block"
elif out=$(cd "$work" && PATH=$usr/bin:$PATH bash -euo pipefail -c "$examples" 2>&1 >/dev/null); then
  pass "velkor-cli(1): the examples run as written"
else
  fail "velkor-cli(1): an example fails: $out"
fi
rm -f "$work"/vkr*.log
# The README's install commands: the package's simulated (apt-get -s, which changes nothing), the
# prerequisites' as written (nothing to do where they are installed); the root form as root, the
# sudo form where sudo is.
readme_lines=$(sed -n '/^```sh$/,/^```$/{/^```/d;p}' "$src/README.md" | sed 's/[[:space:]]*#.*$//')
ran=0
while IFS= read -r line; do
  [[ $line =~ ^(sudo\ )?apt-get\ install ]] || continue
  if [[ $line == sudo* ]]; then
    [[ $(id -u) -ne 0 ]] && command -v sudo >/dev/null || continue
  else
    [[ $(id -u) -eq 0 ]] || continue
  fi
  command=${line/apt-get install/apt-get -s install}
  [[ $line == *velkor_* ]] || command=$line
  if out=$(cd "$src" && bash -c "${command//.\/build\//$(realpath "$build")/}" 2>&1); then
    pass "README: $line"
    ran=$((ran + 1))
  else
    fail "README: $line: $out"
  fi
done <<<"$readme_lines"
((ran >= 2)) || fail "README: only $ran of its install commands could run here (root or sudo needed)"
# And the one that readies a machine without a display for xvfb-run -a make run.
if out=$(cd "$src" && scripts/install-deps.sh xvfb 2>&1) && command -v xvfb-run >/dev/null; then
  pass "README: scripts/install-deps.sh xvfb"
else
  fail "README: scripts/install-deps.sh xvfb: $out"
fi

# Every file of the repository that the README names is there (build outputs, installed paths
# and placeholders aside).
missing=
while IFS= read -r named; do
  [[ $named == /* || $named == build* || $named == dir/ || $named == *[\<\*]* ]] && continue
  [[ -e $src/$named ]] || missing+=" $named"
done < <(grep -o '`[A-Za-z0-9._-]*/[A-Za-z0-9._/*<>-]*`' "$src/README.md" | tr -d '`' | sort -u)
[[ -z $missing ]] && pass "README: every file it names exists" || fail "README names missing files:$missing"

# 9. apt can resolve the package's dependencies (simulated, changes nothing).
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
