# shellcheck shell=bash
# What release/make, release/check and the tests of the release share;
# sourced, with $root set to the top of the sources.
# shellcheck disable=SC2034,SC2154  # the sourcing script sets root and made, and reads FACT

# The environment that release/make builds in, whatever the caller's: the
# builds see nothing else but the number of jobs and TMPDIR.
FIXED_ENVIRONMENT=(PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 TZ=UTC0)

# read_targets: reads data/targets into TARGETS, the target names in order,
# FACT, keyed "NAME COLUMN", so that ${FACT[linux-arm64 deb]} is arm64, and
# COLUMNS_OF_TARGETS. The first line that is not a comment names the columns.
read_targets() {
    local file=$root/data/targets line i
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
            echo "data/targets: the line of ${row[0]} has ${#row[@]} values for ${#columns[@]} columns" >&2
            return 1
        fi
        TARGETS+=("${row[0]}")
        for i in "${!columns[@]}"; do
            FACT[${row[0]} ${columns[i]}]=${row[i]}
        done
    done <"$file"
    COLUMNS_OF_TARGETS=("${columns[@]}")
}

# read_targets_with COLUMN...: read_targets, and stops, naming it, when the
# table lacks a column that the caller reads, so that ${FACT[NAME COLUMN]}
# is then always set.
read_targets_with() {
    read_targets || exit 1
    local column
    for column in "$@"; do
        [[ " ${COLUMNS_OF_TARGETS[*]} " == *" $column "* ]] || {
            echo "data/targets: no column '$column'" >&2
            exit 1
        }
    done
}

# manifest_of DIR: the manifest, beside it, of the release that release/make
# made in DIR: "TARGET KIND FILE" for each file, TARGET - for the release's
# own (source, page, buildinfo, bom, carried, sums), else deb, tarball, rpm
# or zip. artifact_of KIND [TARGET]: from that of $made, the names of the
# files of KIND (* for any) of TARGET or the release; fails on none.
manifest_of() { echo "$1.artifacts"; }
artifact_of() {
    awk -v kind="$1" -v target="${2:--}" '$1 == target && (kind == "*" || $2 == kind) { print $3; found = 1 }
        END { exit !found }' "$(manifest_of "$made")"
}

# in_git ARGUMENT...: git on these sources, whoever owns them: a user who
# checks another's clone is not refused it as a dubious one.
in_git() { git -c safe.directory="$root" -C "$root" "$@"; }

# is_clone: whether these sources are a git clone of their own.
is_clone() {
    local top
    top=$(in_git rev-parse --show-toplevel 2>/dev/null) || return 1
    [[ $top == "$root" ]]
}

# source_files: the files of these sources that a release ships in its
# source tarball, NUL-separated and sorted: what git tracks here, or in a
# tree that is not a clone, every file but what builds and checks make.
source_files() {
    local -a files
    if is_clone; then
        mapfile -d '' files < <(in_git ls-files -z) && wait $! || return 1
    else
        mapfile -d '' files < <(cd "$root" && find . \( -path ./build -o -path ./.git -o -path ./CMakeUserPresets.json \
            -o -path ./release/node_modules \) -prune -o -type f -printf '%P\0') && wait $! || return 1
    fi
    ((${#files[@]})) || return 1
    printf '%s\0' "${files[@]}" | LC_ALL=C sort -z
}

# released_tree VERSION: where the sources are a git clone whose newest
# CHANGELOG entry is a release, the tree is still that of the commit that
# dated the entry, which released VERSION (and which its tag vVERSION, where
# there is one, names): a shipped file changed since would give other bytes
# under the released name. Prints what is wrong, and fails; a command that
# fails on the way is a failure too.
released_tree() {
    local version=$1 trailer commits commit changed tagged
    is_clone || return 0
    trailer=$(grep -m 1 '^ -- ' "$root/CHANGELOG") || { echo "CHANGELOG has no trailer" && return 1; }
    commits=$(in_git log --format=%H -S"$trailer" -- CHANGELOG) || { echo "git log fails here" && return 1; }
    commit=${commits##*$'\n'}
    if [[ -z $commit ]]; then
        echo "CHANGELOG's entry for $version is dated, but no commit has dated it: commit the release"
        return 1
    fi
    changed=$(in_git diff --name-only "$commit" --) || { echo "git diff fails here" && return 1; }
    if [[ -n $changed ]]; then
        echo "$version was released by ${commit:0:12}, and these have changed since: ${changed//$'\n'/ }"
        echo "start the next version's entry in CHANGELOG, UNRELEASED (HACKING: Releases)"
        return 1
    fi
    tagged=$(in_git tag --list "v$version") || { echo "git tag fails here" && return 1; }
    [[ -z $tagged ]] || tagged=$(in_git rev-parse --verify "refs/tags/v$version^{commit}") ||
        { echo "the tag v$version names no commit" && return 1; }
    if [[ -n $tagged && $tagged != "$commit" ]]; then
        echo "the tag v$version names ${tagged:0:12}, but ${commit:0:12} released $version"
        return 1
    fi
}

# missing PACKAGE...: the packages of those that are not installed, one a
# line, each once. dpkg-query answers for any architecture's package.
missing() {
    local package status
    local -A seen=()
    for package in "$@"; do
        [[ -z ${seen[$package]-} ]] || continue
        seen[$package]=1
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) || status=""
        [[ $status == *' installed' ]] || echo "$package"
    done
}

# install_line PACKAGE...: the one command line that, run as root,
# installs those of the packages that are missing, and lets apt fetch those
# given as NAME[:ARCH]=VERSION, which are fetched by version, not installed
# (cmake/fetch.cmake): the foreign architectures that they name first, then
# apt-get, which asks nothing. Prints nothing when nothing is missing. (apt
# is not asked whether it knows the versions to fetch, which costs seconds
# each time: where it does not, the fetch says what to do.)
install_line() {
    local -a wanted=() archs=() lacking steps=()
    local spec arch native foreign
    for spec in "$@"; do
        [[ $spec == *=* ]] || wanted+=("$spec")
        spec=${spec%%=*}
        [[ $spec != *:* ]] || archs+=("${spec##*:}")
    done
    mapfile -t lacking < <(missing ${wanted[@]+"${wanted[@]}"})
    native=$(dpkg --print-architecture) && foreign=$(dpkg --print-foreign-architectures) || return 1
    for arch in $(printf '%s\n' ${archs[@]+"${archs[@]}"} | LC_ALL=C sort -u); do
        [[ $arch == "$native" || $arch == all || $'\n'$foreign$'\n' == *$'\n'$arch$'\n'* ]] ||
            steps+=("dpkg --add-architecture $arch")
    done
    ((${#lacking[@]} + ${#steps[@]})) || return 0
    steps+=("apt-get update")
    ((${#lacking[@]} == 0)) ||
        steps+=("DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${lacking[*]}")
    local line
    printf -v line ' && %s' "${steps[@]}"
    echo "${line# && }"
}

# npm_needs: where the npm packages that the release tools need are not in
# release/node_modules, the packages of data/tools that their step needs
# and that are missing, one a line (one whose command is found counts as
# there).
npm_needs() {
    [[ ! -d $root/release/node_modules ]] || return 0
    local tools spec
    tools=$(tools_for npm) || return 1
    while read -r spec; do
        [[ ${spec#* } != - ]] && command -v "${spec#* }" >/dev/null && continue
        missing "${spec% *}"
    done <<<"$tools"
}

# npm_step: the command that installs, from the npm registry, the npm
# packages that the release tools need, pinned by release/package-lock.json,
# into release/node_modules, where they are not there.
npm_step() {
    [[ -d $root/release/node_modules ]] ||
        printf 'npm ci --prefix %q --omit=optional --no-audit --no-fund\n' "$root/release"
}

# missing_steps PACKAGE...: what must be installed before the release tools
# run: the command line to run as root, and the step to run as yourself,
# which fetches from the npm registry. Prints nothing when nothing is
# missing.
missing_steps() {
    local line npm needs
    local -a more=()
    needs=$(npm_needs) || return 1
    [[ -z $needs ]] || mapfile -t more <<<"$needs"
    line=$(install_line "$@" ${more[@]+"${more[@]}"}) || return 1
    npm=$(npm_step)
    [[ -z $line ]] || echo "as root: $line"
    [[ -z $npm ]] || echo "then, as yourself (from the npm registry): $npm"
}

# plain: its input, with every byte but a printable ASCII one, a tab and a
# newline shown as \xHH, so that nothing that comes from a release can
# write to the terminal.
plain() { LC_ALL=C perl -pe 's/[^\t\n\x20-\x7e]/sprintf("\\x%02x", ord($&))/ge'; }

# source_commit: the commit of rank5's repository that these sources are:
# in a clone, HEAD, said to have uncommitted changes where the tree has
# them; else what COMMIT, in a tree unpacked from a source tarball, says.
source_commit() {
    local commit changes
    if is_clone; then
        commit=$(in_git rev-parse HEAD) && changes=$(in_git status --porcelain --untracked-files=no) || return 1
        if [[ -n $changes ]]; then echo "$commit, with uncommitted changes"; else echo "$commit"; fi
    elif [[ -f $root/COMMIT ]]; then
        head -n 1 "$root/COMMIT"
    else
        echo "unknown"
    fi
}

# carried_sources: the components whose complete source a release carries,
# and the Debian packages that hold it: "SOURCE PACKAGE" lines, from
# data/components, read by the names of its columns.
carried_sources() {
    awk '/^[[:space:]]*(#|$)/ { next }
        !named { for (i = 1; i <= NF; i++) at[$i] = i; named = 1; next }
        $at["files"] == "*" && $at["carried"] != "-" { print $at["source"], $at["carried"] }' \
        "$root/data/components" | LC_ALL=C sort -u
}

# libc_versions: each version of the C library that data/targets names,
# once (read_targets first).
libc_versions() {
    local name
    for name in "${TARGETS[@]}"; do
        [[ ${FACT[$name libc]} == - ]] || echo "${FACT[$name libc]}"
    done | LC_ALL=C sort -u
}

# fetched_packages: what release/make fetches by version, as
# NAME[:ARCH]=VERSION: each target's C library, and its complete source
# (read_targets first).
fetched_packages() {
    local name version component package
    for name in "${TARGETS[@]}"; do
        [[ ${FACT[$name libc]} == - ]] || echo "libc6-dev:${FACT[$name deb]}=${FACT[$name libc]}"
    done
    while read -r component package; do
        while IFS= read -r version; do echo "$package=$version"; done < <(libc_versions)
    done < <(carried_sources)
}

# tools_for WHAT...: the packages of data/tools that any of WHAT needs (for
# all, every one but those of the npm step, which npm_needs names where
# it is needed), one a line, each with what it gives after a space, read by
# the names of its columns.
tools_for() {
    awk -v wanted=" $* " '/^[[:space:]]*(#|$)/ { next }
        !named { for (i = 1; i <= NF; i++) at[$i] = i; named = 1; next }
        { n = split($at["for"], who, ",")
          for (i = 1; i <= n; i++) if (wanted == " all " ? who[i] != "npm" : index(wanted, " " who[i] " ")) { print $at["package"], $at["gives"]; next } }' \
        "$root/data/tools"
}

# release_packages: what release/make needs installed: the packaging tools
# and each target's build packages (read_targets first). (What it fetches
# is fetched_packages'; npm's packages, which the page and the bill of
# materials are made with, are npm_step's.)
release_packages() {
    local name
    local -a more
    tools_for release | cut -d ' ' -f 1 || return 1
    for name in "${TARGETS[@]}"; do
        IFS=, read -r -a more <<<"${FACT[$name build]}"
        printf '%s\n' "${more[@]}"
    done
}

# wasm_stack MODULE: the stack of a WebAssembly module that wasm-ld linked,
# as wasm-objdump reads it. Where the stack lies first in memory, below
# every data segment, and no function's frame takes more than a quarter of
# it, prints one line that says so; else prints each problem, one a line,
# and fails. The stack pointer is the module's first global, a mutable i32,
# as wasm-ld makes it; the stack grows down from its start, so where the
# stack is first that is its size. A frame is what a function takes from it
# with `global.get 0; i32.const N; i32.sub`, as clang opens one; every such
# run in a body counts, so that nothing is missed.
wasm_stack() {
    local dump
    dump=$(wasm-objdump -x -d "$1" 2>&1) || { echo "$1 cannot be read as a module: ${dump##*$'\n'}" && return 1; }
    awk '
    function value(line) { return match(line, /init i32=-?[0-9]+$/) ? substr(line, RSTART + 9) + 0 : "" }
    /^[A-Z][a-z]*\[[0-9]+\]:$/ { section = $1; sub(/\[.*/, "", section) }
    section == "Global" && / - global\[0\] i32 mutable=1( |$)/ { pointer = value($0) }
    section == "Data" && / - segment\[/ && !/ passive / { if ((at = value($0)) == "") odd = 1; else data[++segments] = at }
    /^Code Disassembly:$/ { section = "code" }
    section == "code" && /^[0-9a-f]+ func\[[0-9]+\]/ {
        name = $2; sub(/:$/, "", name)
        if (match($0, /<.*>:$/)) name = substr($0, RSTART + 1, RLENGTH - 3)
        else { sub(/^func\[/, "function ", name); sub(/\]$/, "", name) }
        order[++functions] = name; step = 0; next
    }
    section == "code" {
        ins = $0; sub(/^[^|]*\| */, "", ins)
        if (ins ~ /^global\.get 0( |$)/) step = 1
        else if (step == 1 && ins ~ /^i32\.const -?[0-9]+$/) { n = $NF + 0; step = 2 }
        else { if (step == 2 && ins == "i32.sub" && n > frame[name]) frame[name] = n; step = 0 }
    }
    END {
        if (pointer == "" || odd) { print "its stack pointer or its data do not start at constants, as wasm-ld places them"; exit 1 }
        top = "no function"; largest = 0
        for (i = 1; i <= functions; i++) if (frame[order[i]] > largest) { largest = frame[order[i]]; top = order[i] }
        lowest = ""
        for (i = 1; i <= segments; i++) if (data[i] < pointer && (lowest == "" || data[i] < lowest)) lowest = data[i]
        if (lowest != "") {
            printf "its stack is not first: data lies at %d, below the stack; largest frame %d bytes (%s)\n", lowest, largest, top
            exit 1
        }
        for (i = 1; i <= functions; i++) if (frame[order[i]] * 4 > pointer) {
            printf "%s takes a frame of %d bytes, over a quarter of the %d-byte stack\n", order[i], frame[order[i]], pointer
            over = 1
        }
        if (over) exit 1
        printf "stack first, %d bytes; largest frame %d bytes (%s)\n", pointer, largest, top
    }' <<<"$dump"
}
