#!/bin/sh
# install-test.sh CMAKE BUILD_DIR STAGE_DIR
set -u
cmake=$1 build=$2 stage=$3
prefix=/opt/vorlinex-test
rm -rf "$stage"
mkdir -p "$stage"
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

DESTDIR="$stage" "$cmake" --install "$build" --prefix "$prefix" >"$stage.log" 2>&1 ||
  { cat "$stage.log"; echo "FAIL: cmake --install"; exit 1; }
root=$stage$prefix
for f in bin/vorlinex lib/libVorlinaUSB.so share/applications/vorlinex.desktop \
         share/icons/hicolor/scalable/apps/vorlinex.svg share/icons/hicolor/48x48/apps/vorlinex.png \
         share/mime/packages/vorlinex.xml; do
  check "$f installed" "[ -s '$root/$f' ]"
done
check "program executable" "[ -x '$root/bin/vorlinex' ]"

# The installed program resolves the installed library, not the build tree's.
resolved=$(ldd "$root/bin/vorlinex" | sed -n 's/^[[:space:]]*libVorlinaUSB\.so => \([^ ]*\).*/\1/p')
check "libVorlinaUSB.so resolved from $root/lib (got '$resolved')" \
  "[ \"\$(readlink -f '$resolved')\" = \"\$(readlink -f '$root/lib/libVorlinaUSB.so')\" ]"
check "no library left unresolved" "! ldd '$root/bin/vorlinex' | grep -q 'not found'"
check "no build-tree RPATH" "! readelf -d '$root/bin/vorlinex' | grep -q '$build'"

d=$root/share/applications/vorlinex.desktop
check "launcher starts the program with a file" "grep -qx 'Exec=vorlinex %f' '$d'"
check "launcher names the icon" "grep -qx 'Icon=vorlinex' '$d'"
check "launcher offers the file type" "grep -qx 'MimeType=application/x-vorlinex;' '$d'"
if command -v desktop-file-validate >/dev/null; then
  check "launcher valid" "desktop-file-validate '$d'"
fi
if command -v xmllint >/dev/null; then
  check "icon is well-formed SVG" "xmllint --noout '$root/share/icons/hicolor/scalable/apps/vorlinex.svg'"
  check "file type is well-formed XML" "xmllint --noout '$root/share/mime/packages/vorlinex.xml'"
fi
# The file type database built from the installed package knows *.vlx.
if command -v update-mime-database >/dev/null; then
  update-mime-database "$root/share/mime" >/dev/null 2>&1
  check "*.vlx mapped to application/x-vorlinex" \
    "grep -q 'application/x-vorlinex:\*\.vlx' '$root/share/mime/globs'"
fi
[ $fail = 0 ] && echo "install layout ok"
exit $fail
