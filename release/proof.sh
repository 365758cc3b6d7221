# shellcheck shell=bash
# release/check's parts that prove the bytes of a release: the rebuild, the
# comparison of each file given with it (and the record of the toolchain
# where it differs), the sums, and the bill of materials. Sourced by
# release/check, whose variables they read.
# shellcheck disable=SC2154  # release/check sets them

# The rebuild: release/make on these sources' files, as it would put them
# in the source tarball, with the commit they are, and the npm packages
# that it builds with, which this check's own npm ci installed. Its log is
# kept where it fails, and said where.
rebuilt=$work/rebuild/build/dist
# The rebuild or the reference, whose manifest names the files (artifact_of).
made=${reference:-$rebuilt}
part_rebuild() {
    local src=$work/rebuild kept
    mkdir "$src"
    source_files | tar -C "$root" --null -T - -c | tar -C "$src" -x
    echo "$ours" >"$src/COMMIT"
    ln -s "$root/release/node_modules" "$src/release/node_modules"
    local -a options=()
    [[ $state != snapshot ]] || options=(--snapshot)
    if ! (cd "$src" && bash release/make "${options[@]}") >"$work/rebuild.log" 2>&1; then
        local -a logs=("$work/rebuild.log")
        for kept in "$src"/build/logs/*.log; do [[ ! -f $kept ]] || logs+=("$kept"); done
        if ! full && kept=$(mktemp "$user_tmp/rank5-check-rebuild.XXXXXX" 2>/dev/null) &&
            cat "${logs[@]}" >"$kept" 2>/dev/null; then
            echo "release/make fails here, so nothing was compared; its log is $kept:"
        else
            rm -f "$kept"
            echo "release/make fails here, so nothing was compared; its log cannot be kept in $user_tmp:"
        fi
        tail -n 20 "$work/rebuild.log"
        return 1
    fi
}

# given FILE: whether the release folder holds FILE, read into it.
given() { [[ -f $dist/$1 ]]; }
# The rebuild's copy of FILE, which what is given is compared with.
ref_of() { echo "$made/$1"; }

# The files of a release folder, one a line, sorted.
files_of() { (cd "$1" && LC_ALL=C find . -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort); }

part_compare() {
    local ref=$made file differs=() absent=()
    [[ ! -s $work/odd ]] || cat "$work/odd"
    # Where the release's record of the toolchain is not the rebuild's, and
    # is a record that release/make writes, what it claims (a machine or
    # packages of other versions) is shown, and each file given is compared
    # with the release that these sources make with that record: the
    # rebuild's, but for the record, the bill of materials, which gives its
    # sum, and SHA256SUMS, whose every line is then proven.
    local against=$ref record="" bad=0 bom name
    bom=$(artifact_of bom)
    if given "$info" && ! cmp -s "$dist/$info" "$ref/$info"; then
        record=$(record_problems "$dist/$info" "$ref/$info") || bad=1
        if ((bad == 0)); then
            against=$work/expected
            mkdir "$against"
            while IFS= read -r name; do ln -s "$ref/$name" "$against/$name"; done < <(files_of "$ref")
            rm "$against/$info" "$against/$bom" "$against/SHA256SUMS"
            cp "$dist/$info" "$against/$info"
            node "$root/release/bom.mjs" record "$ref/$bom" "$against/$info" >"$against/$bom" ||
                { echo "release/bom.mjs failed" && return 1; }
            awk -v info="$info" -v bom="$bom" -v a="$(sum_of "$against/$info")" -v b="$(sum_of "$against/$bom")" '
                $2 == info { $1 = a } $2 == bom { $1 = b } { print $1 "  " $2 }' "$ref/SHA256SUMS" >"$against/SHA256SUMS"
        fi
    fi
    while IFS= read -r file; do
        if [[ ! -e $dist/$file ]]; then
            grep -qxF "$file" "$work/refused" || absent+=("$file")
        elif [[ ! -e $ref/$file ]]; then
            echo "$file is not part of the release: the rebuild makes no such file"
        elif ! cmp -s "$dist/$file" "$against/$file"; then
            differs+=("$file")
        fi
    done < <(LC_ALL=C sort -u <(files_of "$dist") <(files_of "$ref"))
    if ((${#absent[@]})); then
        local list
        printf -v list '%s, ' "${absent[@]}"
        echo "ok: the release's other ${#absent[@]} files are not given: ${list%, }"
    fi
    if ((${#differs[@]} == 0)) && [[ $against != "$ref" ]]; then
        echo "ok: every file given is the rebuild's, but for the record of the toolchain, $info, and the sums of it that SHA256SUMS and the bill of materials give; the record says:"
        while IFS= read -r line; do echo "ok: $line"; done <<<"$record"
    fi
    ((${#differs[@]})) || return 0
    for name in "${differs[@]}"; do
        echo "$name differs from the rebuild"
        case $name in
        SHA256SUMS) sums_differences "$dist/$name" "$against/$name" ;;
        "$(artifact_of source)") tarball_differences "$dist/$name" "$ref/$name" && differences "$dist/$name" "$ref/$name" ;;
        *) differences "$dist/$name" "$against/$name" ;;
        esac
    done
    if [[ ! -f $dist/$info ]]; then
        echo "the record of the toolchain, $info, is not given, so whether another toolchain built it cannot be told"
    elif ((bad)); then
        echo "$record"
    elif [[ $against == "$ref" ]]; then
        echo "the release's $info is the rebuild's: with the toolchain it names, these sources do not build what differs"
    else
        echo "the release's $info, which nothing here can vouch for, says:"
        echo "$record"
        echo "where it is true, rebuild with that toolchain to compare"
    fi
    return 1
}

sum_of() { sha256sum <"$1" | cut -d ' ' -f 1; }

# record_lines FILE: FILE read as a record of the toolchain that release/make
# writes: these fields in this order, each value to its grammar, and each
# list one package a line, sorted, each line but its last ending with a
# comma. Prints "FIELD VALUE" for each field that is so, "LIST NAME VERSION"
# for each package that is so (LIST is the list's field), and "! PROBLEM"
# for anything else: each line that is not so, once, and a field that is
# lacking. Read as bytes, so that a byte of no character is a problem of its
# line alone.
record_lines() {
    local LC_ALL=C line n=0 i=0 j list="" value name at key last="" item="" at_item=0 problems=0 since=0
    local -a fields=(Format Source Source-Commit Version Build-Architecture Build-Environment
        Installed-Build-Depends Fetched-Build-Depends Npm-Build-Depends)
    local debian='[a-z0-9][a-z0-9+.-]*:[a-z0-9]+' revision='([0-9]+:)?[0-9][A-Za-z0-9.+~]*(-[A-Za-z0-9.+~]+)*'
    local -A grammar=([Format]='[0-9]+\.[0-9]+' [Source]='[a-z0-9][a-z0-9+.-]+'
        [Source-Commit]='[0-9a-f]{40}(, with uncommitted changes)?|unknown' [Version]='[0-9][A-Za-z0-9.+~]*'
        [Build-Architecture]='[a-z0-9]+(-[a-z0-9]+)*' [Build-Environment]='[A-Z_][A-Z0-9_]*=[!-~]*( [A-Z_][A-Z0-9_]*=[!-~]*)*'
        [Installed-Build-Depends]=$debian [Fetched-Build-Depends]=$debian [Npm-Build-Depends]='(@[a-z0-9._-]+/)?[a-z0-9._-]+')
    local -A versions=([Installed-Build-Depends]=$revision [Fetched-Build-Depends]=$revision
        [Npm-Build-Depends]='[0-9]+\.[0-9]+\.[0-9]+([-+][0-9A-Za-z.+-]+)?')
    local -A told=()
    # problem N LINE: line N is not what release/make writes (once, and no
    # more than 20 such lines).
    problem() {
        [[ -z ${told[$1]-} ]] || return 0
        told[$1]=1 problems=$((problems + 1))
        if ((problems <= 20)); then echo "! line $1 of $info is not what release/make writes: ${2:0:200}"; fi
        ((problems != 20)) || echo "! and more: the rest of $info is not shown"
    }
    while IFS= read -r line || [[ -n $line ]]; do
        n=$((n + 1))
        # A byte that is not printable ASCII is its line's problem alone:
        # the line, without it, still tells where the record is.
        if [[ $line == *[^\ -~]* ]]; then
            problem "$n" "$line"
            line=${line//[^ -~]/}
        fi
        # The next field, or one after it; or a line of the list.
        for ((j = i; j < ${#fields[@]}; j++)); do [[ $line != "${fields[j]}:"* ]] || break; done
        if ((j == ${#fields[@]})) && [[ -z $list || $line != " "* ]]; then
            problem "$n" "$line"
            continue
        fi
        # The list's line before this one ends with a comma where another
        # follows, and only there.
        if [[ -n $item ]] && { { ((j < ${#fields[@]})) && [[ $item == *, ]]; } || { ((j == ${#fields[@]})) && [[ $item != *, ]]; }; }; then
            problem "$at_item" "$item"
        fi
        item=""
        if ((j < ${#fields[@]})); then
            # The fields before it are lacking, unless a line between was
            # what is wrong.
            for (( ; i < j; i++)); do
                ((problems > since)) || echo "! $info lacks the field ${fields[i]}, which release/make writes"
            done
            value=${line#*:} list="" last="" i=$((j + 1)) since=$problems
            if [[ ${fields[j]} == *-Depends ]]; then
                list=${fields[j]}
                [[ -z $value ]] || problem "$n" "$line"
            elif [[ $value =~ ^\ (${grammar[${fields[j]}]})$ ]]; then
                echo "${fields[j]} ${BASH_REMATCH[1]}"
            else
                problem "$n" "$line"
            fi
            continue
        fi
        item=$line at_item=$n key=""
        if [[ $line =~ ^\ ([^ ]+)\ \(=\ ([^\)]+)\),?$ ]]; then
            name=${BASH_REMATCH[1]} at=${BASH_REMATCH[2]} key=${BASH_REMATCH[1]}
            [[ $list != Fetched-* ]] || key="$name $at"
            [[ $name =~ ^(${grammar[$list]})$ && $at =~ ^(${versions[$list]})$ && (-z $last || $last < $key) ]] || key=""
        fi
        if [[ -n $key ]]; then
            echo "$list $name $at"
            last=$key
        else
            problem "$n" "$line"
        fi
    done <"$1"
    [[ $item != *, ]] || problem "$at_item" "$item"
    for (( ; i < ${#fields[@]}; i++)); do
        ((problems > since)) || echo "! $info lacks the field ${fields[i]}, which release/make writes"
    done
}

# record_problems RELEASED REBUILT: the release's record of the toolchain,
# read as the claim it is. It must be a record as release/make writes one
# (record_lines); its version, environment, source, commit and what it
# fetched by version must be the rebuild's. Where the machine or the
# installed packages that built it differ, that is its claim: a line each,
# "NAME: VERSION there, VERSION here". Fails, naming what is wrong, on
# anything else.
record_problems() {
    LC_ALL=C awk -v info="$info" '
        FNR == 1 { side++ }
        /^! / { print (side == 1 ? "" : "the rebuild'"'"'s ") substr($0, 3); bad = 1; next }
        $1 ~ /^Fetched-/ { fetched[side, $2 " " $3] = 1; both[$2 " " $3] = 1; next }
        $1 ~ /-Depends$/ { names[$2] = 1; at[side, $2] = $3; next }
        { value[side, $1] = substr($0, length($1) + 2) }
        END {
            # The fields that are to its grammar, even in a record that is
            # otherwise not what release/make writes.
            n = split("Format Source Source-Commit Version Build-Environment", same, " ")
            for (i = 1; i <= n; i++) {
                if (!((1, same[i]) in value) || value[1, same[i]] == value[2, same[i]]) continue
                print info " says " same[i] ": " value[1, same[i]] ", where the rebuild'"'"'s says " same[i] ": " value[2, same[i]]
                bad = 1
            }
            if (bad) exit 1
            for (p in both) {
                if ((1, p) in fetched && !((2, p) in fetched)) print info " says it fetched " p ", which these sources do not fetch"
                if ((2, p) in fetched && !((1, p) in fetched)) print info " does not say it fetched " p ", which these sources fetch"
                if (!((1, p) in fetched && (2, p) in fetched)) bad = 1
            }
            if (bad) exit 1
            if (value[1, "Build-Architecture"] != value[2, "Build-Architecture"])
                print "  built on " value[1, "Build-Architecture"] "; this machine is " value[2, "Build-Architecture"]
            fflush()
            for (name in names) {
                if (at[1, name] == at[2, name]) continue
                print "  " name ": " (at[1, name] == "" ? "(none)" : at[1, name]) " there, " \
                    (at[2, name] == "" ? "(none)" : at[2, name]) " here" | "LC_ALL=C sort"
            }
            close("LC_ALL=C sort")
        }' <(record_lines "$1") <(record_lines "$2")
}

# tarball_differences RELEASED REBUILT: which files the two source tarballs
# hold differently, read without unpacking either.
tarball_differences() {
    local name
    LC_ALL=C comm -3 <(tar -tzf "$1" | LC_ALL=C sort) <(tar -tzf "$2" | LC_ALL=C sort) |
        sed -e 's/^\t\(.*\)/  \1 is in these sources, but not in the release'"'"'s tarball/' \
            -e 's/^\([^ ].*\)/  \1 is in the release'"'"'s tarball, but not in these sources/'
    while IFS= read -r name; do
        [[ $name == */ ]] || cmp -s <(tar -xzOf "$1" "$name") <(tar -xzOf "$2" "$name") ||
            echo "  $name is not the same"
    done < <(LC_ALL=C comm -12 <(tar -tzf "$1" | LC_ALL=C sort) <(tar -tzf "$2" | LC_ALL=C sort))
}



# sums_differences RELEASED REBUILT: the lines in which two SHA256SUMS differ.
sums_differences() {
    LC_ALL=C comm -3 <(LC_ALL=C sort "$1") <(LC_ALL=C sort "$2") |
        sed -e 's/^\t\(.*\)/  only the rebuild'"'"'s has: \1/;t' -e 's/^/  only the release'"'"'s has: /'
}

# differences RELEASED REBUILT: how the two files differ: in size, and by
# diffoscope's report where diffoscope is installed (it unpacks archives and
# packages and compares what they hold; it reads them as data and runs
# nothing of them). Of a long report the first 100 lines are shown, and the
# whole is kept in TMPDIR, and said where.
differences() {
    local size rebuilt report status=0 lines
    size=$(stat -c %s -- "$1") rebuilt=$(stat -c %s -- "$2")
    ((size == rebuilt)) || echo "  it is $size bytes, the rebuild's $rebuilt"
    command -v diffoscope >/dev/null || return 0
    report=$(mktemp "$user_tmp/rank5-check-diffoscope.XXXXXX" 2>/dev/null) ||
        { echo "  (diffoscope's report cannot be kept in $user_tmp)" && return 0; }
    timeout 300 diffoscope --no-progress --text "$report" "$1" "$2" >/dev/null 2>&1 || status=$?
    if full; then
        rm -f "$report"
        echo "  (diffoscope's report cannot be kept in $user_tmp, which is full)"
        return 0
    elif ((status > 1)); then
        rm -f "$report"
        echo "  diffoscope cannot compare them (it exits with status $status)"
        return 0
    fi
    # Its tree, drawn in ASCII, each line cut at 200 bytes.
    sed -n -e '1,100{s/│/|/g;s/├/+/g;s/└/+/g;s/┬/+/g;s/─/-/g;s/^\(.\{200\}\).*/\1 .../;s/^/  /;p}' "$report"
    lines=$(wc -l <"$report")
    if ((lines > 100)); then
        echo "  (the first 100 lines of diffoscope's $lines: the whole report is $report)"
    else
        rm -f "$report"
    fi
}

# SHA256SUMS names each file of the release once, by a name release/make
# could give it, and each file given has its sum there.
part_sums() {
    local found=0 line sum name
    local -A listed=()
    while IFS= read -r line || [[ -n $line ]]; do
        if [[ ! $line =~ ^([0-9a-f]{64})\ \ ([A-Za-z0-9][A-Za-z0-9._+~-]*)$ ]]; then
            echo "SHA256SUMS has a line that names no file of the release: $line" && found=1 && continue
        fi
        sum=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]}
        if [[ -n ${listed[$name]-} ]]; then
            echo "SHA256SUMS names $name twice" && found=1 && continue
        fi
        listed[$name]=1
        if given "$name" && [[ $(sha256sum <"$dist/$name" | cut -d ' ' -f 1) != "$sum" ]]; then
            echo "$name does not match its sum in SHA256SUMS" && found=1
        fi
    done <"$dist/SHA256SUMS"
    while IFS= read -r name; do
        [[ $name == SHA256SUMS || -n ${listed[$name]-} ]] || { echo "SHA256SUMS does not list $name" && found=1; }
    done < <(files_of "$dist")
    return $found
}

# The bill of materials, given or the rebuild's, which every part that
# reads it reads.
bom_file() {
    local bom
    bom=$(artifact_of bom)
    if given "$bom"; then echo "$dist/$bom"; else ref_of "$bom"; fi
}

part_bom() {
    local bom report line
    bom=$(artifact_of bom)
    given "$bom" || { echo "ok: $bom is not given" && return 0; }
    report=$(node "$root/release/bom.mjs" check "$dist/$bom" "$dist/SHA256SUMS" 2>&1) || report+=$'\n'"release/bom.mjs failed"
    [[ -z $report ]] || { while IFS= read -r line; do echo "$bom: $line"; done <<<"$report"; }
}
