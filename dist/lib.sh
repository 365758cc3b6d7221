# shellcheck shell=bash
# What dist/run, dist/check and .ci/run share; sourced, with $root set to the
# top of the sources.
# shellcheck disable=SC2034,SC2154  # the sourcing script sets root and reads FACT

# read_targets: reads dist/targets into TARGETS, the target names in order,
# FACT, keyed "NAME COLUMN", so that ${FACT[linux-arm64 deb]} is arm64, and
# COLUMNS_OF_TARGETS. The first line that is not a comment names the columns.
read_targets() {
    local file=$root/dist/targets line i
    local -a columns=() row
    TARGETS=()
    declare -gA FACT=()
    while IFS= read -r line; do
        [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
        read -r -a row <<<"$line"
        if ((${#columns[@]} == 0)); then
            columns=("${row[@]}")
            continue
        fi
        if ((${#row[@]} != ${#columns[@]})); then
            echo "dist/targets: the line of ${row[0]} has ${#row[@]} values for ${#columns[@]} columns" >&2
            return 1
        fi
        TARGETS+=("${row[0]}")
        for i in "${!columns[@]}"; do
            FACT[${row[0]} ${columns[i]}]=${row[i]}
        done
    done <"$file"
    COLUMNS_OF_TARGETS=("${columns[@]}")
}

# read_targets_with COLUMN...: read_targets, and stops, naming it, when the table lacks a column
# that the caller reads, so that ${FACT[NAME COLUMN]} is then always set.
read_targets_with() {
    read_targets || exit 1
    local column
    for column in "$@"; do
        [[ " ${COLUMNS_OF_TARGETS[*]} " == *" $column "* ]] || {
            echo "dist/targets: no column '$column'" >&2
            exit 1
        }
    done
}
