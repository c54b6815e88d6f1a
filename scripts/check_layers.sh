#!/usr/bin/env bash
# The program's layering, read from the source tree alone (no build): app -> features -> core -> ui ->
# platform. Prints every break as file:line: what, and fails when there is one.
#   - a file under src/ includes headers of its own floor or a lower one;
#   - Qt is included and named only in src/platform/;
#   - only src/app/ calls the register functions that wire the program (the run-time's own
#     registerCallback, registerPanelCallback and registerMenuCallback excepted);
#   - no table of function slots outside src/core/, and core's slots are filled in src/app/ alone;
#   - no library links or includes a library that leads back to it.
set -uo pipefail
cd "$(dirname "$0")/.."

breaks=0
report() {  # file:line: message
    echo "$1: $2"
    breaks=$((breaks + 1))
}

# Each source folder's floor and library. The feature folders are one floor and one library.
declare -A floor=([platform]=0 [ui]=1 [core]=2 [channels]=3 [graph]=3 [circuit]=3 [laps]=3 [devices]=3
                  [analysis]=3 [replay]=3 [app]=4)
declare -A library=([platform]=platform [ui]=ui [core]=core [channels]=features [graph]=features
                    [circuit]=features [laps]=features [devices]=features [analysis]=features
                    [replay]=features [app]=app)

mapfile -t sources < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

for folder in $(ls src); do
    [[ -d src/$folder ]] || continue
    [[ -n ${floor[$folder]:-} ]] || report "src/$folder" "a folder of no floor (add it to scripts/check_layers.sh)"
done

# Includes: own floor or lower; Qt only in platform.
for file in "${sources[@]}"; do
    folder=${file#src/}
    folder=${folder%%/*}
    own=${floor[$folder]:-}
    [[ -n $own ]] || continue
    while IFS=: read -r line target; do
        [[ -n ${floor[$target]:-} ]] || continue
        if ((floor[$target] > own)); then
            report "$file:$line" "includes $target/ (floor ${floor[$target]}) from $folder/ (floor $own)"
        fi
        [[ ${library[$target]} != "${library[$folder]}" ]] && echo "${library[$folder]} ${library[$target]}" >>"$edges"
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$file" |
             sed -E 's/^([0-9]+):[^"]*"([a-z_]+)\/.*/\1:\2/')
    if [[ $folder != platform ]]; then
        while IFS=: read -r line text; do
            report "$file:$line" "Qt outside src/platform/: ${text#"${text%%[![:space:]]*}"}"
        done < <(grep -nE '#[[:space:]]*include[[:space:]]*<(Q[A-Za-z_]|qt|q[a-z]+\.h>)|\bQ[A-Z][a-z][A-Za-z]*(::|<)' "$file")
    fi
done

# Registration: only app/ calls a register function of the program, the ones its headers declare outside
# the run-time; tests and benchmarks call app::registerProgram() alone.
declare -A registers=()
for name in $(grep -rhoE '^[[:space:]]*void[[:space:]]+register[A-Z][A-Za-z0-9_]*\(' src --include='*.h' \
              --exclude-dir=platform | sed -E 's/.*void[[:space:]]+//; s/\(//'); do
    registers[$name]=1
done
while IFS=: read -r file line text; do
    [[ $file == src/app/* || $file == src/platform/* ]] && continue
    # Comments, declarations and definitions name the function without calling it.
    [[ $text =~ ^[[:space:]]*// || $text =~ ^[[:space:]]*(void|int|bool)[[:space:]]+register ]] && continue
    for call in $(grep -oE '\bregister[A-Z][A-Za-z0-9_]*[[:space:]]*\(' <<<"$text" | sed -E 's/[[:space:]]*\(//'); do
        [[ -n ${registers[$call]:-} ]] || continue
        [[ $file != src/* && $call == registerProgram ]] && continue
        report "$file:$line" "calls $call: only src/app/ wires the program"
    done
done < <(grep -rnE '\bregister[A-Z][A-Za-z0-9_]*[[:space:]]*\(' src tests bench --include='*.h' --include='*.cpp')

# Tables of function slots: a struct of std::function members with one instance declared extern.
slot_tables() {  # file -> "name line" for each extern instance of such a struct
    awk '
        /^[[:space:]]*struct[[:space:]]+[A-Za-z_]+[[:space:]]*\{/ { name = $2; sub(/\{.*/, "", name); inside = 1 }
        inside && /std::function</ { slots[name] = 1 }
        inside && /^[[:space:]]*\};/ { inside = 0 }
        /^[[:space:]]*extern[[:space:]]+[A-Za-z_:]+[[:space:]]+[A-Za-z_]+;/ {
            type = $2; sub(/.*::/, "", type); var = $3; sub(/;.*/, "", var)
            externs[NR] = type " " var
        }
        END { for (l in externs) { split(externs[l], p, " "); if (p[1] in slots) print p[2], l } }
    ' "$1"
}
declare -a core_slots=()
for file in "${sources[@]}"; do
    [[ $file == *.h ]] || continue
    while read -r var line; do
        [[ -z $var ]] && continue
        case $file in
            src/core/*) core_slots+=("$var") ;;
            *) report "$file:$line" "a table of function slots ($var) outside src/core/" ;;
        esac
    done < <(slot_tables "$file")
done
for var in "${core_slots[@]}"; do
    while IFS=: read -r file line _; do
        [[ $file == src/app/* ]] && continue
        report "$file:$line" "fills core's slot table $var outside src/app/"
    done < <(grep -rnE "(\b|::)$var\.[A-Za-z_]+[[:space:]]*=[^=]" src --include='*.h' --include='*.cpp')
done

# Library links from CMake: each library links only the floors below it.
declare -A library_floor=([platform]=0 [ui]=1 [core]=2 [features]=3 [app]=4)
while IFS=: read -r file line text; do
    from=$(grep -oE 'quorvist_(library|features)\((platform|ui|core|app)?|target_link_libraries\(quorvist_[a-z]+' <<<"$text" |
           sed -E 's/.*quorvist_library\(//; s/quorvist_features\(/features/; s/target_link_libraries\(quorvist_//')
    [[ -n $from && -n ${library_floor[$from]:-} ]] || continue
    for dep in $(grep -oE 'quorvist_[a-z]+' <<<"$text" | sed 's/quorvist_//' | sort -u); do
        [[ $dep == "$from" || -z ${library_floor[$dep]:-} ]] && continue
        ((library_floor[$dep] < library_floor[$from])) ||
            report "$file:$line" "quorvist_$from links quorvist_$dep, which is not below it"
        echo "$from $dep" >>"$edges"
    done
done < <(grep -nE 'quorvist_(library|features)\(|target_link_libraries\(quorvist_' CMakeLists.txt src/*/CMakeLists.txt /dev/null |
         grep -v '^/dev/null')
while IFS=: read -r file line _; do
    report "$file:$line" "libraries linked in a cycle"
done < <(grep -nE 'LINK_INTERFACE_MULTIPLICITY|quorvist_link_subsystems' CMakeLists.txt cmake/*.cmake src/*/CMakeLists.txt)

# No cycle between libraries, by include or by link.
if ! sort -u "$edges" | tsort >/dev/null 2>"$edges.loop"; then
    report "src" "libraries depend on each other in a cycle: $(grep -v 'input contains a loop' "$edges.loop" |
                                                             sed 's/^tsort: //' | tr '\n' ' ')"
fi
rm -f "$edges.loop"

if ((breaks > 0)); then
    echo "layer check: $breaks break(s)"
    exit 1
fi
echo "layer check: clean"
