# shellcheck shell=bash
# release/check's parts that check what is proven to be the rebuild's: what
# each target's artifacts hold, the page, the linters, the RPM installed,
# and the suites. Sourced by release/check, whose
# variables they read.
# shellcheck disable=SC2154  # release/check sets them

# unpack ARTIFACT: the artifact unpacked into $work/unpacked/ARTIFACT, once,
# though parts that run side by side ask for it at the same time; its
# folder. An artifact that is not given is the rebuild's.
unpack() {
    local into=$work/unpacked/$1 part from=$dist/$1
    given "$1" || from=$(ref_of "$1")
    if [[ ! -d $into ]]; then
        mkdir -p "$work/unpacked"
        part=$(mktemp -d "$into.XXXXXX")
        case $1 in
        *.deb) dpkg-deb --extract "$from" "$part" ;;
        *) (cd "$part" && cmake -E tar xf "$from") ;;
        esac
        # The first to finish puts its copy in place; another's goes.
        mv -T "$part" "$into" 2>/dev/null || rm -rf "$part"
    fi
    echo "$into"
}

# bom_problems ARTIFACT [--program FILE] [--notices FILE] [--licence SPDX]:
# what ARTIFACT holds, against the bill of materials (release/bom.mjs
# contents).
bom_problems() {
    node "$root/release/bom.mjs" contents "$(bom_file)" "$@" 2>&1 || echo "release/bom.mjs failed"
}
# elf_problems PROGRAM LABEL NAME: the Linux PROGRAM, LABEL in reports, is
# the kind of program its target NAME is, of its file format, for Linux
# KERNEL and later, and hardened as the README says: static-pie
# (position-independent and bound at start: BIND_NOW in its dynamic
# section), static (a fixed-address executable, which has no dynamic
# section), or dynamic (position-independent, bound at start, loading
# glibc alone, of the version data/targets gives); with a RELRO segment that
# covers the GOT where RELRO is full, a stack that cannot be executed, and
# on ARM its float ABI. hardening-check (devscripts) cannot tell these in a
# static program, so they are read off the file.
elf_problems() {
    local program=$1 label=$2 name=$3 headers format needs
    local kind=${FACT[$name kind]} relro=${FACT[$name relro]}
    headers=$(readelf -W -h -l -d -S -A -n -V "$program" 2>&1) || { echo "$label is not an ELF file"; return; }
    format=$("${FACT[$name triplet]}-objdump" -f "$program" 2>/dev/null | sed -n 's/.*file format //p')
    [[ $format == "${FACT[$name format]}" ]] || echo "$label is $format, not ${FACT[$name format]}"
    grep -q "OS: Linux, ABI: ${FACT[$name kernel]}\$" <<<"$headers" || echo "$label is not for Linux ${FACT[$name kernel]} and later"
    case $kind in
    static-pie | static)
        ! grep -qE 'INTERP|\(NEEDED\)' <<<"$headers" || echo "$label needs a loader or a library"
        ;;
    dynamic)
        needs=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$headers" | grep -vE '^(libc\.so\.6|libm\.so\.6|ld[-.0-9a-z_]*\.so\.[0-9]+)$' || true)
        [[ -z $needs ]] || echo "$label needs more than glibc: $needs"
        [[ $(grep -oE 'GLIBC_[0-9]+\.[0-9]+' <<<"$headers" | sort -uV | tail -n 1) == "GLIBC_${FACT[$name glibc]}" ]] ||
            echo "$label does not need glibc ${FACT[$name glibc]}, as data/targets says"
        ;;
    esac
    case $kind in
    static-pie | dynamic)
        grep -qE '^ +Type: +DYN ' <<<"$headers" && grep -qE '\(FLAGS_1\) .*\bPIE\b' <<<"$headers" &&
            grep -qE '\(FLAGS\) .*\bBIND_NOW\b' <<<"$headers" || echo "$label is not position-independent, bound at start"
        ;;
    static) grep -qE '^ +Type: +EXEC ' <<<"$headers" || echo "$label is not a static executable" ;;
    esac
    [[ $(awk '$1 == "GNU_STACK" { print $7 }' <<<"$headers") == RW ]] || echo "$label has no GNU_STACK, or an executable one"
    ! awk '$1 == "LOAD" { flags = ""; for (i = 7; i < NF; i++) flags = flags $i; if (flags ~ /W/ && flags ~ /E/) found = 1 } END { exit !found }' <<<"$headers" ||
        echo "$label has a segment that is both writable and executable"
    # GNU_RELRO's start and size against .got's.
    local span got start size got_start got_size
    span=$(awk '$1 == "GNU_RELRO" { print $3, $6 }' <<<"$headers")
    got=$(awk '{ sub(/^ *\[ *[0-9]+\] */, "") } $1 == ".got" { print "0x" $3, "0x" $5 }' <<<"$headers")
    if [[ -z $span ]]; then
        echo "$label has no RELRO segment"
    elif [[ $relro == full ]]; then
        read -r start size <<<"$span"
        read -r got_start got_size <<<"${got:-0 0}"
        ((got_size == 0 || (got_start >= start && got_start + got_size <= start + size))) ||
            echo "$label keeps its GOT outside RELRO, which data/targets says is full"
    fi
    case ${FACT[$name float]} in
    hard) grep -q 'Tag_ABI_VFP_args: VFP registers' <<<"$headers" || echo "$label is not hard-float" ;;
    soft) ! grep -q 'Tag_ABI_VFP_args: VFP registers' <<<"$headers" || echo "$label is hard-float" ;;
    esac
}



# listing ARTIFACT: the files in a tar or zip archive of the release, sorted,
# each after its mode.
listing() { cmake -E tar tvf "$dist/$1" | awk '{ print $NF, $1 }' | LC_ALL=C sort | awk '{ printf "%s %s ", $2, $1 }'; }

# What each artifact of the target that is given holds (target_KIND NAME FILE).
part_target() {
    local name=$1 kind file
    for kind in deb tarball rpm zip; do
        file=$(artifact_of "$kind" "$name") || continue
        [[ $kind != zip ]] || kind=${FACT[$name kind]}
        ! given "$file" || "target_$kind" "$name" "$file"
    done
}

target_deb() {
    local name=$1 deb=$2 kind=${FACT[$1 kind]} fields contents files dates into program
    fields=$(dpkg-deb --field "$dist/$deb")
    grep -qx "Architecture: ${FACT[$name deb]}" <<<"$fields" || echo "$deb is not for ${FACT[$name deb]}"
    grep -qx "Version: $version" <<<"$fields" || echo "$deb is not version $version"
    if [[ $kind == dynamic ]]; then
        grep -qx "Depends: libc6 (>= ${FACT[$name glibc]})" <<<"$fields" || echo "$deb does not depend on glibc ${FACT[$name glibc]}"
    else
        ! grep -q '^Depends:' <<<"$fields" || echo "$deb depends on something; its program is static"
    fi
    grep -q '^Built-Using: .' <<<"$fields" || echo "$deb names no Built-Using"
    [[ $(dpkg-deb --ctrl-tarfile "$dist/$deb" | tar -t | LC_ALL=C sort | tr '\n' ' ') == "./ ./control ./md5sums " ]] ||
        echo "$deb holds more than its control file and its sums, or less, in its control archive (maintainer scripts?)"
    contents=$(dpkg-deb --fsys-tarfile "$dist/$deb" | TZ=UTC tar -tv --full-time)
    files=$(awk '$1 !~ /^d/ { print $1, $6 }' <<<"$contents" | LC_ALL=C sort -k 2 | tr '\n' ' ')
    [[ $files == "-rwxr-xr-x ./usr/bin/rank5 -rw-r--r-- ./usr/share/doc/rank5/README.md.gz -rw-r--r-- ./usr/share/doc/rank5/changelog.gz -rw-r--r-- ./usr/share/doc/rank5/copyright -rw-r--r-- ./usr/share/lintian/overrides/rank5 -rw-r--r-- ./usr/share/man/man1/rank5.1.gz " ]] ||
        echo "$deb holds $files"
    dates=$(awk '{ print $4, $5 }' <<<"$contents" | sort -u)
    [[ $dates == "$(date -u -d "@$epoch" '+%F %T')" ]] || echo "$deb is not dated with the release: $dates"
    into=$(unpack "$deb")
    program=$into/usr/bin/rank5
    bom_problems "$deb" --program "$program" --notices "$into/usr/share/doc/rank5/copyright"
    elf_problems "$program" "the program in $deb" "$name"
    cmp -s <(zcat "$into/usr/share/man/man1/rank5.1.gz") "$root/src/rank5.1" || echo "the manual page in $deb is not these sources'"
}

target_tarball() {
    local name=$1 tarball=$2 folder=${2%.tar.gz} into
    [[ $(listing "$tarball") == "drwxr-xr-x $folder/ -rw-r--r-- $folder/LICENSE -rw-r--r-- $folder/NOTICES -rw-r--r-- $folder/README.md -rwxr-xr-x $folder/rank5 -rw-r--r-- $folder/rank5.1 " ]] ||
        echo "$tarball holds $(listing "$tarball")"
    into=$(unpack "$tarball")
    bom_problems "$tarball" --program "$into/$folder/rank5" --notices "$into/$folder/NOTICES"
    elf_problems "$into/$folder/rank5" "the program in $tarball" "$name"
    cmp -s "$into/$folder/rank5.1" "$root/src/rank5.1" || echo "the manual page in $tarball is not these sources'"
    mandoc -Tlint -W warning "$into/$folder/rank5.1" >/dev/null 2>&1 || echo "mandoc finds fault with the page in $tarball"
}

target_rpm() {
    local name=$1 rpmfile=$2 query files into
    query=$(rpm -qp --qf '%{NAME} %{VERSION} %{ARCH}\n[%{FILEMODES:perms} %{FILENAMES} %{FILEDIGESTS}\n]' "$dist/$rpmfile" 2>&1)
    [[ ${query%%$'\n'*} == "rank5 $version ${FACT[$name rpm]}" ]] || echo "$rpmfile is not rank5 $version for ${FACT[$name rpm]}"
    [[ -z $(rpm -qp --scripts --triggers "$dist/$rpmfile" 2>/dev/null) ]] || echo "$rpmfile has scriptlets or triggers"
    into=$(unpack "$rpmfile")
    bom_problems "$rpmfile" --program "$into/usr/bin/rank5" --notices "$into/usr/share/licenses/rank5/NOTICES" \
        --licence "$(rpm -qp --qf '%{LICENSE}' "$dist/$rpmfile")"
    elf_problems "$into/usr/bin/rank5" "the program in $rpmfile" "$name"
    files=$(awk 'NR > 1 { print $1, $2 }' <<<"$query" | tr '\n' ' ')
    [[ $files == "-rwxr-xr-x /usr/bin/rank5 drwxr-xr-x /usr/share/doc/rank5 -rw-r--r-- /usr/share/doc/rank5/CHANGELOG -rw-r--r-- /usr/share/doc/rank5/README.md drwxr-xr-x /usr/share/licenses/rank5 -rw-r--r-- /usr/share/licenses/rank5/LICENSE -rw-r--r-- /usr/share/licenses/rank5/NOTICES -rw-r--r-- /usr/share/man/man1/rank5.1.gz " ]] ||
        echo "$rpmfile holds $files"
    [[ $(awk '$2 == "/usr/bin/rank5" { print $3 }' <<<"$query") == "$(sha256sum <"$into/usr/bin/rank5" | cut -d ' ' -f 1)" ]] ||
        echo "the program in $rpmfile is not the one its header gives the sum of"
    cmp -s <(zcat "$into/usr/share/man/man1/rank5.1.gz") "$root/src/rank5.1" || echo "the manual page in $rpmfile is not these sources'"
    [[ -n $(rpm -qp --changelog "$dist/$rpmfile" 2>/dev/null) ]] || echo "$rpmfile has no changelog"
}

target_pe() {
    local name=$1 zip=$2 folder=${2%.zip} into program headers format imports text flag texts
    [[ $(listing "$zip") == "-rw-r--r-- $folder/LICENSE.txt -rw-r--r-- $folder/MANUAL.txt -rw-r--r-- $folder/NOTICES.txt -rw-r--r-- $folder/README.txt -rwxr-xr-x $folder/rank5.exe " ]] ||
        echo "$zip holds $(listing "$zip")"
    into=$(unpack "$zip")
    program=$into/$folder/rank5.exe
    bom_problems "$zip" --program "$program" --notices "$into/$folder/NOTICES.txt"
    headers=$(objdump -x "$program" 2>&1) || { echo "rank5.exe in $zip is not a program"; return 1; }
    format=$(awk '/file format/ { sub(/.*file format /, ""); print; exit }' <<<"$headers")
    [[ $format == "${FACT[$name format]}" ]] || echo "rank5.exe in $zip is $format, not ${FACT[$name format]}"
    imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
    ! grep -viqE '^(kernel32|msvcrt|ntdll|advapi32|user32|api-ms-win-.*)\.dll$' <<<"$imports" ||
        echo "rank5.exe in $zip needs a DLL that Windows does not ship: ${imports//$'\n'/ }"
    # High-entropy ASLR is for 64-bit programs only.
    for flag in DYNAMIC_BASE NX_COMPAT $([[ $format != pei-x86-64 ]] || echo HIGH_ENTROPY_VA); do
        grep -qw "$flag" <<<"$headers" || echo "rank5.exe in $zip lacks $flag"
    done
    texts=$(strings -el "$program")
    grep -qxF "$version" <<<"$texts" || echo "rank5.exe in $zip has no version resource for $version"
    for text in README.txt LICENSE.txt NOTICES.txt MANUAL.txt; do
        ! grep -qv $'\r$' "$into/$folder/$text" || echo "$text in $zip has lines without CR LF"
    done
    ! grep -qE '(^|[^a-z])(apt-get|cmake|man rank5|rank5\.1)( |$)' "$into/$folder/README.txt" ||
        echo "README.txt in $zip tells a Windows user what Windows lacks"
}

target_wasm() {
    local name=$1 zip=$2 folder=${2%.zip} into program
    [[ $(listing "$zip") == "-rw-r--r-- $folder/LICENSE -rw-r--r-- $folder/NOTICES -rw-r--r-- $folder/README.md -rw-r--r-- $folder/rank5.1 -rwxr-xr-x $folder/rank5.wasm -rwxr-xr-x $folder/wasi-run.mjs " ]] ||
        echo "$zip holds $(listing "$zip")"
    into=$(unpack "$zip")
    program=$into/$folder/rank5.wasm
    bom_problems "$zip" --program "$program" --notices "$into/$folder/NOTICES"
    [[ $(head -c 8 "$program" | od -An -tx1 | tr -d ' ') == 0061736d01000000 ]] ||
        echo "rank5.wasm in $zip is not a WebAssembly module"
    cmp -s "$into/$folder/wasi-run.mjs" "$root/src/wasi-run.mjs" || echo "wasi-run.mjs in $zip is not these sources'"
    # Its stack: first in memory, below the data, and no frame over a
    # quarter of it (wasm_stack, which reads the module as data).
    local stack line
    if stack=$(wasm_stack "$program"); then
        echo "ok: rank5.wasm in $zip has its $stack"
    else
        while IFS= read -r line; do echo "rank5.wasm in $zip: $line"; done <<<"$stack"
    fi
}
# The page holds the very rank5.wasm of the WASI ZIP and its notices, and
# nothing that would load anything from elsewhere: a policy that allows no
# source, and no reference to a URL outside the text of the notices.
part_page() {
    local page name zip into held
    page=$(artifact_of page)
    given "$page" || { echo "ok: $page is not given" && return 0; }
    for name in "${TARGETS[@]}"; do
        [[ ${FACT[$name kind]} == wasm ]] || continue
        zip=$(artifact_of zip "$name")
        into=$(unpack "$zip")/${zip%.zip}
        held=$(sed -n '/<script id="rank5-wasm" type="application\/octet-stream"/,/<\/script>/p' "$dist/$page" |
            sed '1d;$d' | base64 -d 2>/dev/null | sha256sum | cut -d ' ' -f 1)
        [[ $held == "$(sha256sum <"$into/rank5.wasm" | cut -d ' ' -f 1)" ]] ||
            echo "$page does not hold the rank5.wasm of $zip"
        grep -qF "$(head -n 1 "$into/NOTICES" | sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g')" "$dist/$page" ||
            echo "$page does not hold the notices of $zip"
        break
    done
    grep -qF '<meta http-equiv="Content-Security-Policy" content="default-src '"'none'"';' "$dist/$page" ||
        echo "$page has no policy that forbids loading from elsewhere"
    # The browser runs no script but the one whose SHA-256 the policy names:
    # the text of the page's one <script> element, as the browser sums it.
    local scripts sum allowed
    scripts=$(grep -io '<script[^>]*>' "$dist/$page" |
        grep -vxc '<script id="rank5-wasm" type="application/octet-stream" data-sha256="[0-9a-f]\{64\}">' || true)
    sum=$({ echo && sed -n '/^<script>$/,/^<\/script>$/{//!p;}' "$dist/$page"; } | sha256sum | cut -d ' ' -f 1 |
        tr a-f A-F | basenc --base16 -d | base64)
    allowed=$(grep -io 'script-src[^;"]*' "$dist/$page" || true)
    [[ $scripts == 1 && $allowed == "script-src 'sha256-$sum' 'wasm-unsafe-eval'" ]] ||
        echo "$page lets the browser run a script that is not its own"
    local markup
    markup=$(sed '/<pre id="notices"[ >]/,/<\/pre>/d' "$dist/$page")
    ! grep -qiE '://|(src|href|action)=|url\(|@import' <<<"$markup" || echo "$page refers to something outside itself"
    grep -qF '==== @bjorn3/browser_wasi_shim: LICENSE-MIT ====' "$dist/$page" ||
        echo "$page does not give the licence of browser_wasi_shim"
}



# lintian over the .debs given, all at once, at every level: errors,
# warnings, information, pedantic and experimental tags, any of which fails
# (lintian's status 2), each tag explained once. Any other status is
# lintian's own failure, which fails too.
part_lintian() {
    local -a debs=()
    local file report status=0
    for file in "$dist"/*.deb; do [[ ! -f $file ]] || debs+=("${file##*/}"); done
    ((${#debs[@]})) || { echo "ok: no .deb is given" && return 0; }
    report=$(cd "$dist" && lintian -I -E --pedantic --info --fail-on error,warning,info,pedantic,experimental \
        "${debs[@]}" 2>&1) || status=$?
    if ((status == 2)); then
        echo "lintian on the .debs:" && echo "$report" && return 1
    elif ((status != 0)) || grep -qE '^[A-Z]: ' <<<"$report"; then
        echo "lintian cannot check the .debs (status $status):" && echo "$report" && return 1
    fi
}

# rpmlint over the RPMs given, all at once, with the filters for what is so
# on purpose: release/rank5.rpmlintrc, and for each fixed-address program
# rpmlint's suggestion that it be position-independent. A filter that no
# RPM given needs is dropped, since rpmlint reports it unused.
part_rpmlint() {
    local name report fixed=() file
    local -a rpms=()
    for file in "$dist"/*.rpm; do [[ ! -f $file ]] || rpms+=("${file##*/}"); done
    ((${#rpms[@]})) || { echo "ok: no RPM is given" && return 0; }
    for name in "${TARGETS[@]}"; do
        [[ ${FACT[$name kind]} != static ]] || ! given "$(artifact_of rpm "$name")" || fixed+=("${FACT[$name rpm]}")
    done
    cp "$root/release/rank5.rpmlintrc" "$work/rpmlintrc"
    if ((${#fixed[@]})); then
        printf 'addFilter(r"^rank5\\.(%s): W: position-independent-executable-suggested /usr/bin/rank5$")\n' \
            "$(IFS='|' && echo "${fixed[*]}")" >>"$work/rpmlintrc"
    fi
    report=$(cd "$dist" && rpmlint -r "$work/rpmlintrc" "${rpms[@]}" 2>&1) || true
    # What a filter that no RPM given needs makes rpmlint say.
    report=$(grep -v 'E: unused-rpmlintrc-filter ' <<<"$report" || true)
    if [[ ! $report =~ \ [0-9]+\ errors,\ 0\ warnings ]] || grep -qE '^[^ ]+: [EW]: ' <<<"$report"; then
        echo "rpmlint:" && echo "$report" && return 1
    fi
}
# The RPM of this machine's target (the Linux one that needs no emulator),
# installed without root (relocated into a scratch folder, with a database
# of its own) and without running its scriptlets or triggers, runs,
# verifies (but for the files' owner) and is removed without a trace.
part_rpm() {
    local name native="" rpmfile scratch=$work/rpmroot left
    for name in "${TARGETS[@]}"; do
        [[ -n $native || ${FACT[$name emulator]} != - || ${FACT[$name rpm]} == - ]] || native=$name
    done
    [[ -n $native ]] || return 0
    rpmfile=$(artifact_of rpm "$native")
    given "$rpmfile" || { echo "ok: $rpmfile is not given" && return 0; }
    local inroot=(--dbpath "$scratch/db" --noplugins)
    mkdir -p "$scratch/usr"
    # Debian's rpm warns that it is not Debian's package manager.
    if ! rpm "${inroot[@]}" --initdb ||
        ! rpm "${inroot[@]}" -i --nodeps --noscripts --notriggers --relocate "/usr=$scratch/usr" "$dist/$rpmfile" 2>"$work/rpm.log"; then
        echo "$rpmfile does not install:" && cat "$work/rpm.log" && return 1
    fi
    [[ $(printf '3 1 3 2 5\n' | "$scratch/usr/bin/rank5" | tr '\n' ' ') == "2 0 2 1 4 " ]] ||
        echo "the rank5 that $rpmfile installs gives the wrong counts"
    rpm "${inroot[@]}" -V --nouser --nogroup rank5 || echo "rpm -V finds the files $rpmfile installed changed"
    rpm "${inroot[@]}" -e --noscripts --notriggers rank5 2>"$work/rpm.log" ||
        { echo "$rpmfile cannot be removed:" && cat "$work/rpm.log"; }
    left=$(find "$scratch/usr" ! -type d)
    [[ -z $left ]] || echo "removing $rpmfile left ${left//$scratch/}"
}


part_suite() {
    local suite=$work/suite
    if ! cmake -S "$root" -B "$suite" -DBUILD_TESTING=ON >"$work/suite.log" 2>&1 ||
        ! cmake --build "$suite" >>"$work/suite.log" 2>&1; then
        echo "the test suite does not build:"
        tail -n 30 "$work/suite.log"
        return 1
    fi
    ctest --test-dir "$suite" -j "$(nproc)" --output-on-failure >"$work/suite-built.log" 2>&1 || {
        echo "the suite fails against the rank5 it built:"
        grep -m 20 -E 'Failed|\*\*\*' "$work/suite-built.log"
        return 1
    }
}



# The suite against the target's program as shipped, from the first of its
# artifacts that is given.
part_suite_target() {
    local name=$1 kind artifact program
    for kind in deb tarball rpm zip; do
        artifact=$(artifact_of "$kind" "$name") && given "$artifact" && break
    done
    case $kind in
    deb | rpm) program=$(unpack "$artifact")/usr/bin/rank5 ;;
    tarball) program=$(unpack "$artifact")/${artifact%.tar.gz}/rank5 ;;
    zip) program=$(unpack "$artifact")/${artifact%.zip}/rank5.${FACT[$name kind]/pe/exe} ;;
    esac
    # A Wine prefix of its own, whose server stops it all (wine_down).
    [[ ${FACT[$name kind]} != pe ]] || export WINEPREFIX=$work/wine-$name
    RANK5_TEST_TARGET=$name RANK5_TEST_PROGRAM=$program \
        ctest --test-dir "$work/suite" -j 2 --output-on-failure >"$work/suite-$name.log" 2>&1 || {
        echo "the suite fails against the program in $artifact:"
        grep -m 20 -E 'Failed|\*\*\*' "$work/suite-$name.log"
        return 1
    }
    echo "ok: $(grep -h 'tests passed' "$work/suite-$name.log") against the program in $artifact"
}
