#!/usr/bin/env bash
# Runs the shared-folder test (the program given as the first argument) on
# one folder mounted twice with bindfs, as two computers see a share that
# does not carry locks between them. Mounting needs root and /dev/fuse.
set -euo pipefail
test_program=$1
if [ "$(id -u)" -ne 0 ] || [ ! -c /dev/fuse ]; then
  echo "SKIP: mounting with bindfs needs root and /dev/fuse"
  exit 77
fi
work=$(mktemp -d)
mounted=()
cleanup() {
  for mount in "${mounted[@]}"; do
    fusermount -u "$mount" || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/share" "$work/a" "$work/b"
for mount in "$work/a" "$work/b"; do
  bindfs "$work/share" "$mount"
  mounted+=("$mount")
done
SHARE_MOUNT_A="$work/a" SHARE_MOUNT_B="$work/b" "$test_program"
