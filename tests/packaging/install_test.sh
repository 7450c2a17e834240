#!/usr/bin/env bash
# The Debian package, for real: built with CPack from the optimised build,
# its contents, desktop entries and metadata checked, installed with
# apt-get; the installed teacher's tool joins this computer to a generated
# school, and the installed program started on it under Xvfb up to the
# name list and left with "0" (the package's menu program only ends); then
# the package removed: the school's data and its settings under /etc stay.
# Purged at the end. Needs root, as CI is.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build"
out="$build/package-test"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.deb
# The X server starts right before the installed program needs it and is
# checked to take connections: one that was started before the installation
# was once found taking none when the program came.
X_SERVER_LATER=1 source "$root/tests/whole_program/x_session.sh"
[ "$(id -u)" -eq 0 ] || fail "installing the package needs root"
export DEBIAN_FRONTEND=noninteractive

(cd "$build" && cpack -G DEB -B "$out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack made no package"; }
deb=$(ls "$out"/minamo-drill_*.deb)
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/lib/minamo-drill/ミナモドリル/ミナモドリル ./usr/lib/minamo-drill/libminamo-drill-devices.so ./usr/bin/minamo-drill \
  ./usr/lib/minamo-drill/minamo-school ./usr/bin/minamo-school ./usr/share/applications/jp.minamo.MinamoSchool.desktop \
  './usr/lib/minamo-drill/パスデータ.txt -> /etc/minamo-drill/パスデータ.txt' \
  './usr/lib/minamo-drill/起動 -> /etc/minamo-drill/起動' \
  ./etc/minamo-drill/パスデータ.txt ./etc/minamo-drill/起動/プログラムメニューc.exe \
  ./usr/share/applications/jp.minamo.MinamoDrill.desktop ./usr/share/metainfo/jp.minamo.MinamoDrill.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/minamo-drill.svg; do
  grep -qF " $path" <<<"$contents" || fail "the package holds no $path"
done
for needed in libqt6widgets6 libqt6multimedia6 libcups2 qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic; do
  dpkg-deb -f "$deb" Depends | grep -q "$needed" || fail "the package does not depend on $needed"
done

apt-get install -y "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get could not install the package"; }
trap 'apt-get purge -y minamo-drill >/dev/null 2>&1 || true; cleanup' EXIT
for entry in MinamoDrill MinamoSchool; do
  desktop-file-validate "/usr/share/applications/jp.minamo.$entry.desktop" || fail "the desktop entry of $entry is not valid"
done
appstreamcli validate --no-net /usr/share/metainfo/jp.minamo.MinamoDrill.metainfo.xml >"$work/metainfo.log" ||
  { cat "$work/metainfo.log"; fail "the metadata are not valid"; }

# The installed teacher's tool points this computer at a school: through
# the program's path file, a link to the package's file in /etc.
school="$work/school"
"$build/tools/make_demo_school" "$school" --history 7 >/dev/null || fail "the school tree could not be generated"
minamo-school join "$school/データ" >"$work/join.log" 2>&1 || { cat "$work/join.log"; fail "the installed minamo-school could not join the school"; }
[ -L /usr/lib/minamo-drill/パスデータ.txt ] || fail "joining replaced the link to the settings in /etc"
# Without the administrator's rights it says plainly what to run instead.
chmod a+rx "$work" && chmod -R a+rwX "$school"   # a teacher may write the shared data
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups minamo-school join "$school/データ" >"$work/join-user.log" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -qF "sudo minamo-school join" "$work/join-user.log" ||
  { cat "$work/join-user.log"; echo "status $status"; fail "minamo-school join without the rights did not say what to run instead"; }
data_sum() { (cd "$school" && find . -type f -print0 | sort -z | xargs -0 md5sum); }

start_x_server
minamo-drill >"$work/program.log" 2>&1 &
app=$!; pids+=($app)
names=$(wait_for_window '^elvanto$') || { cat "$work/program.log"; fail "the installed program showed no name list"; }
wait_until 200 cover_gone || fail "name list: still covered after 20 s"
shot name-list
grep -F "cannot be loaded" "$work/program.log" && fail "the installed program found no sound and printing module (above)"
xdotool windowfocus --sync "$names" key 0
status=0
timeout 10 tail --pid="$app" -f /dev/null || fail "\"0\" did not end the installed program"
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with $status after \"0\" (the menu program)"

before=$(data_sum)
apt-get remove -y minamo-drill >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get could not remove the package"; }
[ ! -e /usr/bin/minamo-drill ] || fail "the program is still installed after the removal"
iconv -f CP932 /etc/minamo-drill/パスデータ.txt | grep -qF "\"$school/データ/\"" || fail "the removal did not keep the school's path file"
[ "$(data_sum)" = "$before" ] || fail "the removal changed the school's data"
echo "PASS"
