#!/usr/bin/env bash
# Old against new in one run, alternated: PDN import and export and the book build of a large
# database, with the tools of two build trees (an earlier commit's and this one's), each step run
# ROUNDS times (default 3) in turn, wall time and peak memory from /usr/bin/time -v, and the outputs
# compared byte for byte (databases, logs, PDN text, books).
#   bench/gamedb/bulk_figures.sh OLD_BUILD NEW_BUILD DB.vqb [ROUNDS]
# DB.vqb from vqdbgen (--copies 3 --prefixes 1 --captures 1); its PDN is written first by the new
# tree's vqdb. Work files go to a temporary folder, removed at the end.
set -euo pipefail
old=$1 new=$2 db=$3 rounds=${4:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$new/tools/vqdb/vqdb" --pdn "$db" > "$work/in.pdn"
games=$(($(stat -c %s "${db%.vqb}.vqb") / 52))

# run LABEL COMMAND...: prints the label, wall seconds, games a second and peak KB.
run() {
    local label=$1
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/out" 2> "$work/err" || true
    read -r secs kb < "$work/time"
    printf '%-14s %8.2f s %10.0f games/s %8d KB\n' "$label" "$secs" "$(echo "$games / $secs" | bc -l)" "$kb"
}

for ((i = 1; i <= rounds; i++)); do
    for side in old new; do
        tools=${!side}
        run "import $side" "$tools/tools/vqimport/vqimport" --yes "$work/in.pdn" "$work/imp_$side.vqb"
        run "export $side" "$tools/tools/vqdb/vqdb" --pdn "$db"
        mv "$work/out" "$work/exp_$side.pdn"
        rm -f "$work/book_$side.cbk"
        run "book $side" "$tools/tools/vqbook/vqbook" build "$db" "$work/book_$side.cbk"
    done
done
for f in vqb vqn vqm log; do
    cmp "$work/imp_old.$f" "$work/imp_new.$f" && echo "import .$f identical"
done
cmp "$work/exp_old.pdn" "$work/exp_new.pdn" && echo "export identical"
cmp "$work/book_old.cbk" "$work/book_new.cbk" && echo "book identical"
