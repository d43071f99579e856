#!/usr/bin/env bash
# Runs the fuzz targets with libFuzzer for a given time, in parallel:
#   bash fuzz/run.sh SECONDS [scene|gltf|savestore ...]
# Builds the "fuzz" preset (clang, AddressSanitizer, UndefinedBehaviorSanitizer),
# seeds each corpus from the game's own assets, and leaves crashing inputs in
# fuzz/crashes/<target>/. A fixed crash's input goes to fuzz/regressions/<target>/,
# which every build replays (CTest FuzzReplay.*).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [targets...]}
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(scene gltf savestore)

bash scripts/deps.sh fuzz
cmake --preset fuzz >/dev/null
declare -A exe=([scene]=fuzz_Scene [gltf]=fuzz_Gltf [savestore]=fuzz_SaveStore)
build_targets=()
for t in "${targets[@]}"; do build_targets+=("${exe[$t]}"); done
cmake --build --preset fuzz -j "${ZK_FUZZ_JOBS:-8}" --target "${build_targets[@]}"

out=build/fuzz/runs
mkdir -p "$out"
seed() {  # target corpus-dir
  case $1 in
    scene) find assets -name '*.json' -not -path 'assets/config/*' -exec cp -n {} "$2"/ \; ;;
    gltf) find assets -name '*.glb' -exec cp -n {} "$2"/ \; ;;
    savestore) cp -n fuzz/seeds/savestore/* "$2"/ ;;
  esac
  cp -n fuzz/regressions/"$1"/* "$2"/ 2>/dev/null || true
}
dict_args() {
  case $1 in scene|savestore) echo "-dict=fuzz/json.dict" ;; esac
}
pids=()
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t
  mkdir -p "$corpus" "fuzz/crashes/$t"
  seed "$t" "$corpus"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    build/fuzz/fuzz/"${exe[$t]}" "$corpus" $(dict_args "$t") \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
      -print_final_stats=1 -artifact_prefix="fuzz/crashes/$t/" >"$out/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=clean; else result="FOUND A CRASH (see $out/$t.log)"; status=1; fi
  execs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$out/$t.log" | grep -o '[0-9]*$' || echo '?')
  echo "$t: $execs executions in ${seconds}s, $result"
done
exit $status
