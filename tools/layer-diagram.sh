#!/usr/bin/env bash
# Draws docs/layers.svg, the picture of the layers in docs/architecture.md, from the build's own
# target graph (cmake --graphviz, rendered by Graphviz's dot), and checks the stack.
#
#   tools/layer-diagram.sh            writes docs/layers.svg
#   tools/layer-diagram.sh --check    fails when a layer links one above it (or one not in the
#                                     stack below), or when docs/layers.svg is not the picture
#                                     the targets give (the ctest layers.diagram)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GRAPH_NAME "Quelmarind layers")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "qmd-demo-assets;probe-.*;PkgConfig::.*;/.*;X11::.*")
OPTIONS
cmake -S . -B "$work" -DQMD_BUILD_TESTS=OFF -DQMD_BUILD_BENCH=OFF --graphviz="$work/layers.dot" \
    >/dev/null
# The legend describes CMake's shapes, not the layers.
sed -i '/subgraph clusterLegend/,/^}/d' "$work/layers.dot"

# The stack, bottom first: a layer may link only layers of a lower rank.
declare -A rank=(
    [qmd-platform]=0 [qmd-formats]=1 [qmd-dialect]=2 [qmd-host]=3 [qmd-binding]=3
    [qmd-sprites]=4 [qmd-audio]=4 [qmd-widgets]=5 [qmd-game]=6 [qmd-api]=7 [qmd-runtime]=8
)
status=0
while read -r from to; do
    case "$from" in qmd-*) ;; *) continue ;; esac  # programs may link any layer
    [ "$from" = qmd-pack ] && continue
    for layer in "$from" "$to"; do
        if [ -z "${rank[$layer]+set}" ]; then
            echo "layer-diagram: $layer is not in the stack (tools/layer-diagram.sh)" >&2
            status=1
        fi
    done
    if [ -n "${rank[$from]+set}" ] && [ -n "${rank[$to]+set}" ] &&
        [ "${rank[$from]}" -le "${rank[$to]}" ]; then
        echo "layer-diagram: $from links $to, which is not below it" >&2
        status=1
    fi
done < <(sed -n 's|.*// \(qmd-[a-z-]*\) -> \([a-z-]*\)$|\1 \2|p' "$work/layers.dot")

dot -Tsvg -Grankdir=BT "$work/layers.dot" -o "$work/layers.svg"
if [ "$check" = 1 ]; then
    if ! cmp -s "$work/layers.svg" docs/layers.svg; then
        echo "layer-diagram: docs/layers.svg is not what the targets give: run tools/layer-diagram.sh" >&2
        status=1
    fi
    [ "$status" = 0 ] && echo "layer-diagram: the stack holds and docs/layers.svg is current"
    exit "$status"
fi
cp "$work/layers.svg" docs/layers.svg
echo "wrote docs/layers.svg"
exit "$status"
