#!/usr/bin/env bash
# Draws docs/layers.svg, the picture of the layers in docs/architecture.md, from the CMake
# targets themselves (cmake --graphviz, rendered by Graphviz's dot).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GRAPH_NAME "Quelmarind layers")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "qmd-demo-assets;probe-.*")
OPTIONS
cmake -S . -B "$work" -DQMD_BUILD_TESTS=OFF -DQMD_BUILD_BENCH=OFF --graphviz="$work/layers.dot" \
    >/dev/null
# The legend describes CMake's shapes, not the layers.
sed -i '/subgraph clusterLegend/,/^}/d' "$work/layers.dot"
dot -Tsvg -Grankdir=BT "$work/layers.dot" -o docs/layers.svg
echo "wrote docs/layers.svg"
