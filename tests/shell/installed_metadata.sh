#!/usr/bin/env bash
# What `cmake --install` puts in place for the desktop, checked with the desktop's own
# tools: the desktop entry (desktop-file-validate), the AppStream metadata (appstreamcli,
# without the network) and the manual page as man finds and shows it.
#   installed_metadata.sh <build dir>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "$*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/tessamark.desktop"

shopt -s nullglob
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
((${#metainfo[@]} == 1)) || fail "wanted one AppStream file in share/metainfo, found: ${metainfo[*]:-none}"
appstreamcli validate --no-net --pedantic "${metainfo[0]}"
id=$(sed -n 's:^ *<id>\(.*\)</id>$:\1:p' "${metainfo[0]}")
[ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || fail "the AppStream file is not named after its id $id"
launched=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")
[ -f "$prefix/share/applications/$launched" ] || fail "the AppStream file launches $launched, which is not installed"

# man finds the page under the installation's own manual folder, renders it without a
# complaint, and shows what a user looks for in it.
page=$(MANPATH="$prefix/share/man" MANWIDTH=80 man --warnings -P cat tessamark 2>"$prefix/man-warnings") ||
  fail "man shows no page for tessamark: $(cat "$prefix/man-warnings")"
[ ! -s "$prefix/man-warnings" ] || fail "man warned: $(cat "$prefix/man-warnings")"
for wanted in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "REPORTING BUGS" \
  "tessamark - take real-world measurements on a raster picture" "tessamark [picture]" \
  "~/.config/Tessamark/Tessamark.conf" "tessamark my photo.jpg" "tessamark-metafile-helper"; do
  grep -qF -- "$wanted" <<<"$page" || fail "the manual page shows no \"$wanted\":
$page"
done
echo "installed: desktop entry, AppStream metadata ($id) and manual page"
