#!/usr/bin/env bash
# By hand: `vqdb --copy` into an existing database, killed (SIGKILL) or failed (EIO) by strace at
# every K-th write, pwrite64, rename, fsync, unlink, ftruncate and openat that a clean run makes,
# and run out of disk space: ENOSPC injected at every K-th write and pwrite64, and (as root, unless
# VQ_NO_TMPFS is set) on a small tmpfs of its own filled to leave every amount of room from none to
# more than the copy needs. And the undo of a copy that failed halfway, killed or failed at each
# of its ftruncate, fsync and unlink calls. After each case the target is opened again by vqdb, which undoes an
# interrupted copy; then its three files must be byte for byte the old ones or the new ones (md5),
# vqdb must list every game whole, and no other file of the database may be left.
# Usage: tools/vqdb/strace_faults.sh [BUILD_DIR]   (default: build)
# Prints one line per call and action: cases run, old, new, other (must be 0).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
vqdb=$PWD/$build/tools/vqdb/vqdb
vqdbgen=$PWD/$build/tools/vqdbgen/vqdbgen
work=$(mktemp -d /tmp/vq_copy_strace_XXXXXX)
mounted=""
cleanup() {
    if [ -n "$mounted" ]; then umount "$mounted" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# The source and the old target, once.
cd "$work"
"$vqdbgen" --undeleted 30 src.vqb 5 >/dev/null 2>&1
"$vqdbgen" --undeleted 40 old.vqb 9 >/dev/null 2>&1
mkdir old && mv old.vqb old/t.vqb && mv old.vqn old/t.vqn && mv old.vqm old/t.vqm

sums() { (cd "$1" && cat t.vqb t.vqn t.vqm 2>/dev/null | md5sum | cut -d' ' -f1); }
old_sum=$(sums old)

# The new target and the calls of a clean run.
rm -rf case && cp -r old case
strace -f -qq -o calls.txt -e trace=write,pwrite64,rename,fsync,unlink,ftruncate,openat \
    "$vqdb" --copy src.vqb case/t.vqb >/dev/null 2>&1
new_sum=$(sums case)
if [ "$new_sum" = "$old_sum" ]; then echo "the clean copy changed nothing" >&2; exit 1; fi
new_bytes=$(cat case/t.vqb case/t.vqn case/t.vqm | wc -c)
old_bytes=$(cat old/t.vqb old/t.vqn old/t.vqm | wc -c)

total_other=0
old=0 new=0 other=0
# Classifies the case in folder $1 after the run ($2 names it for the report).
classify() {
    local dir=$1 what=$2 listed=ok strays s
    "$vqdb" "$dir/t.vqb" >listing.txt 2>/dev/null || listed=bad
    strays=$(cd "$dir" && ls | grep -v -x -e t.vqb -e t.vqn -e t.vqm -e filler || true)
    s=$(sums "$dir")
    if [ "$listed" = ok ] && [ -z "$strays" ] && [ "$s" = "$old_sum" ]; then
        old=$((old + 1))
    elif [ "$listed" = ok ] && [ -z "$strays" ] && [ "$s" = "$new_sum" ]; then
        new=$((new + 1))
    else
        other=$((other + 1))
        echo "OTHER: $what: listed $listed, strays '$strays'" >&2
    fi
}
report() {
    total_other=$((total_other + other))
    printf '%-9s %-11s cases %4d  old %4d  new %4d  other %d\n' "$1" "$2" "$3" "$old" "$new" "$other"
    old=0 new=0 other=0
}

for call in write pwrite64 rename fsync unlink ftruncate openat; do
    n=$(grep -c "^[0-9]* *$call(" calls.txt || true)
    actions="signal=KILL error=EIO"
    if [ "$call" = write ] || [ "$call" = pwrite64 ]; then actions="$actions error=ENOSPC"; fi
    for action in $actions; do
        for ((k = 1; k <= n; k++)); do
            rm -rf case && cp -r old case
            # In a shell of its own, which reports the kill to nowhere.
            (strace -f -qq -o /dev/null -e "inject=$call:$action:when=$k" \
                "$vqdb" --copy src.vqb case/t.vqb >/dev/null 2>&1 || true) 2>/dev/null
            classify case "$call $action when=$k"
        done
        report "$call" "${action#*=}" "$n"
    done
done

# The undo of a copy that failed halfway (EIO at the middle pwrite64), itself killed or failed at
# each ftruncate, fsync and unlink of that run.
rm -rf case && cp -r old case
writes=$(grep -c "^[0-9]* *pwrite64(" calls.txt)
mid=$((writes / 2))
strace -f -qq -o undo_calls.txt -e trace=ftruncate,fsync,unlink,pwrite64 -e "inject=pwrite64:error=EIO:when=$mid" \
    "$vqdb" --copy src.vqb case/t.vqb >/dev/null 2>&1 || true
for call in ftruncate fsync unlink; do
    n=$(grep -c "^[0-9]* *$call(" undo_calls.txt || true)
    for action in signal=KILL error=EIO; do
        for ((k = 1; k <= n; k++)); do
            rm -rf case && cp -r old case
            (strace -f -qq -o /dev/null -e "inject=pwrite64:error=EIO:when=$mid" \
                -e "inject=$call:$action:when=$k" \
                "$vqdb" --copy src.vqb case/t.vqb >/dev/null 2>&1 || true) 2>/dev/null
            classify case "undo: $call $action when=$k"
        done
        report "undo-$call" "${action#*=}" "$n"
    done
done

# A full disk: a tmpfs of its own, filled to leave 0, 4 KiB, ... up to past what the copy needs.
if [ -z "${VQ_NO_TMPFS:-}" ] && [ "$(id -u)" = 0 ]; then
    mkdir disk
    size=$(((old_bytes + new_bytes) * 2 + 1048576))
    mount -t tmpfs -o "size=$size" tmpfs disk
    mounted=$work/disk
    need=$((new_bytes - old_bytes + 3 * 4096))
    cases=0
    for ((room = 0; room <= need + 8192; room += 4096)); do
        rm -rf disk/* && cp old/t.* disk/
        avail=$(($(stat -f -c '%a*%S' disk)))
        fill=$((avail - room))
        if [ "$fill" -gt 0 ]; then head -c "$fill" /dev/zero >disk/filler 2>/dev/null || true; fi
        "$vqdb" --copy src.vqb disk/t.vqb >/dev/null 2>&1 || true
        classify disk "full tmpfs, $room bytes free"
        cases=$((cases + 1))
    done
    report "full-disk" "tmpfs" "$cases"
fi
[ "$total_other" -eq 0 ]
