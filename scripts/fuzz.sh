#!/usr/bin/env bash
# Fuzzes the file readers natively (they need no windows.h) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer. Not part of the tests or of CI: run it by hand.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Targets: native script dxf hpgl old25 estdb dict patlib scansel vinyl (all by default), each run SECONDS (default 60) in
# NV_FUZZ_JOBS processes (default 4: the machine is shared). Builds into build-fuzz/; the corpus grows in build-fuzz/corpus/TARGET
# (first filled by fuzz/make_seeds.cpp), and inputs that crash, hang or allocate without bound land
# in build-fuzz/found/TARGET. Make each one a test fixture, then mend the reader.
# To run one input again: build-fuzz/fuzz_TARGET FILE
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native script dxf hpgl old25 estdb dict patlib scansel vinyl)

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  apt-get install -y clang libclang-rt-14-dev
fi

out="$top/build-fuzz"
mkdir -p "$out/obj"
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined -I"$top")
sources=(engine/common/drawdb.cpp engine/common/outline.cpp engine/common/scriptfmt.cpp engine/common/binio.cpp engine/common/geometry.cpp
         engine/edit2/dxf.cpp engine/edit2/hpgl.cpp engine/edit2/foreign.cpp engine/edit2/xform.cpp engine/common/pathreplace.cpp
         engine/edit2/eps.cpp engine/edit2/nativefile.cpp documents/oldformat.cpp
         estimate/estdatabase.cpp estimate/estengine.cpp estimate/estwinhost.cpp
         engine/speller/dictfile.cpp engine/speller/spellcore.cpp
         engine/common/libfiles.cpp engine/common/filllists.cpp engine/edit2/patternrec.cpp engine/edit2/entcopy.cpp
         patterns/patternfile.cpp images/scanselfile.cpp images/vinyllib.cpp)
objects=()
for s in "${sources[@]}"; do
  o="$out/obj/$(echo "$s" | tr / _).o"
  if [ ! -f "$o" ] || [ "$top/$s" -nt "$o" ] || [ -n "$(find "$top/engine" "$top/documents" "$top/estimate" "$top/patterns" "$top/images" -name '*.h' -newer "$o" -print -quit)" ]; then
    clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$top/$s" -o "$o" &
  fi
  objects+=("$o")
done
wait
clang++ "${flags[@]}" "$top/fuzz/make_seeds.cpp" "${objects[@]}" -o "$out/make_seeds"
for t in "${targets[@]}"; do
  clang++ "${flags[@]}" -fsanitize=fuzzer "$top/fuzz/fuzz_$t.cpp" "${objects[@]}" -o "$out/fuzz_$t"
done

mkdir -p "$out/seeds"/{native,script,dxf,hpgl,old25,estdb,dict,patlib,scansel,vinyl}
"$out/make_seeds" "$out/seeds"
jobs="${NV_FUZZ_JOBS:-4}"
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/found/$t"
  echo "== $t: $seconds s"
  # An input takes at most 10 s and 1 GB, and no single allocation may pass 512 MB: a reader must
  # refuse what it cannot hold long before that.
  (cd "$out/found/$t" && "$out/fuzz_$t" "$out/corpus/$t" "$out/seeds/$t" -max_total_time="$seconds" \
      -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_len=65536 -timeout=10 \
      -rss_limit_mb=1024 -malloc_limit_mb=512 -print_final_stats=1 2>&1 | grep -E '^#|INFO: fuzzed|stat::|ERROR|==ERROR|crash-|timeout-|oom-|leak-|fuzz check' | tail -n 15) || true
  ls "$out/found/$t" | head -20
done
