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

# released_tree VERSION: where the sources are a git clone whose newest
# CHANGELOG entry is a release, the tree is still that of the commit that
# dated the entry, which released VERSION (and which its tag vVERSION, where
# there is one, names): a shipped file changed since would give other bytes
# under the released name. Prints what is wrong, and fails.
released_tree() {
    local version=$1 trailer commit changed tagged
    [[ $(git -C "$root" rev-parse --show-toplevel 2>/dev/null) == "$root" ]] || return 0
    trailer=$(grep -m 1 '^ -- ' "$root/CHANGELOG")
    commit=$(git -C "$root" log --format=%H -S"$trailer" -- CHANGELOG | tail -n 1)
    if [[ -z $commit ]]; then
        echo "CHANGELOG's entry for $version is dated, but no commit has dated it: commit the release"
        return 1
    fi
    changed=$(git -C "$root" diff --name-only "$commit" --)
    if [[ -n $changed ]]; then
        echo "$version was released by ${commit:0:12}, and these have changed since:" $changed
        echo "start the next version's entry in CHANGELOG, UNRELEASED (HACKING: Releases)"
        return 1
    fi
    tagged=$(git -C "$root" rev-parse -q --verify "refs/tags/v$version^{commit}" || true)
    if [[ -n $tagged && $tagged != "$commit" ]]; then
        echo "the tag v$version names ${tagged:0:12}, but ${commit:0:12} released $version"
        return 1
    fi
}
