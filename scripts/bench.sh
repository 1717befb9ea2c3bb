#!/bin/bash
# The speed and memory figures of the presentation on this machine, written
# into a folder (default bench-results/):
#   - frames.txt: per configuration (all cores and LP_NUM_THREADS=2, 1280x720
#     and 1920x1080) the longest loading frame and the mean, 99th percentile
#     and worst frame of each scene, from `kelvane --timings`
#   - capture.txt: each capture's real-time factor and peak resident memory,
#     beside the encoder alone on the same frames (its ceiling)
#   - antialias.txt: CPU and wall seconds of 45 to 50 s of the timeline at
#     1280x720 without and with --antialias 4, all cores and LP_NUM_THREADS=2
#   - passes.txt: Google Benchmark figures of single passes (one-tap copy,
#     RGB split, clears, bloom steps, readback) and of asset loading
#   - segments.txt: the real-time factor of a whole capture (wall time from
#     start to the finished file) at 1280x720 and 1920x1080, in one process
#     (--jobs 1) and in segments by the default number of processes, side
#     by side, and the time of one 3840x2160 capture in segments; with the
#     load average before each, since other work on the machine shows
#
#   scripts/bench.sh [OUT] [--quick]
#
# --quick: one run per configuration, the timeline only to 60 s with two
# threads, captures at 1280x720 only, no 3840x2160 capture. Needs the ci build (benchmarks):
# cmake --preset ci && cmake --build --preset ci.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-bench-results}
[[ ${1:-} == --quick ]] && out=bench-results
quick=0
for a in "$@"; do [[ $a == --quick ]] && quick=1; done
bin=build/ci/app/kelvane
[[ -x $bin ]] || { echo "build the ci preset first" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=$((quick ? 1 : 3))

: > "$out/frames.txt"
for size in 1280x720 1920x1080; do
  for threads in all 2; do
    env=()
    [[ $threads == 2 ]] && env=(LP_NUM_THREADS=2)
    files=()
    for i in $(seq "$runs"); do
      f=$work/t_${size}_${threads}_$i.tsv
      if [[ $threads == 2 && $quick == 1 ]]; then
        env "${env[@]}" "$bin" --timings "$f" --frames "$work/f" --at 60 --size "$size" >/dev/null 2>&1
      else
        env "${env[@]}" "$bin" --timings "$f" --size "$size" >/dev/null 2>&1
      fi
      files+=("$f")
    done
    { echo "== $size, threads: $threads"; tools/frametimes/summary.py "${files[@]}"; echo; } >> "$out/frames.txt"
  done
done

# The cost of anti-aliasing: the same stretch rendered without and with it.
: > "$out/antialias.txt"
for threads in all 2; do
  env=()
  [[ $threads == 2 ]] && env=(LP_NUM_THREADS=2)
  for i in $(seq "$runs"); do
    for samples in 0 4; do
      env "${env[@]}" /usr/bin/time -f "%e %U %S" -o "$work/aa_time" \
        "$bin" --frames "$work/aa" --start 45 --at 50 --antialias "$samples" >/dev/null 2>&1
      read -r wall user sys < "$work/aa_time"
      awk -v t="$threads" -v s="$samples" -v w="$wall" -v u="$user" -v y="$sys" \
        'BEGIN { printf "threads %s, --antialias %s: %.1f s wall, %.1f s CPU\n", t, s, w, u + y }' >> "$out/antialias.txt"
    done
  done
done

: > "$out/capture.txt"
sizes=(1280x720 1920x1080)
[[ $quick == 1 ]] && sizes=(1280x720)
for size in "${sizes[@]}"; do
  video=$work/capture_$size.mp4
  /usr/bin/time -v "$bin" --capture "$video" --size "$size" > "$work/cap.log" 2>&1
  frames=$(grep -oE '^[0-9]+ frames in [0-9.]+ s' "$work/cap.log" | tail -1)
  # The program's own peak, from its last line: time -v would give the
  # largest of it and the encoder it starts.
  rss=$(grep -oE 'peak memory [0-9]+ MB' "$work/cap.log" | tail -1 | awk '{print $3 * 1024}')
  enc=$(grep 'Maximum resident' "$work/cap.log" | awk '{print $NF}')
  n=${frames%% frames*}; secs=$(echo "$frames" | awk '{print $4}')
  # The encoder alone: ten seconds of the capture's own showcase as raw
  # yuv420p (1.4 to 3.1 GB), encoded again with the capture's settings.
  ffmpeg -hide_banner -loglevel error -y -ss 40 -i "$video" -t 10 -f rawvideo -pix_fmt yuv420p "$work/raw.yuv"
  start=$(date +%s.%N)
  ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt yuv420p -s "$size" -r 60 -i "$work/raw.yuv" \
    -c:v libx264 -preset veryfast -crf 18 -f mp4 "$work/again.mp4"
  end=$(date +%s.%N)
  rm -f "$work/raw.yuv"
  awk -v n="$n" -v s="$secs" -v e0="$start" -v e1="$end" -v rss="$rss" -v enc="$enc" -v size="$size" 'BEGIN {
    printf "%s: capture %d frames in %.1f s = %.2fx real time (%.0f frames/s); encoder alone %.0f frames/s = %.2fx; peak RSS %.0f MB (largest of it and the encoder: %.0f MB)\n",
      size, n, s, n / 60 / s, n / s, 600 / (e1 - e0), 600 / (e1 - e0) / 60, rss / 1024, enc / 1024 }' >> "$out/capture.txt"
done

# Whole captures, in one process and in segments. The video's seconds over
# the wall seconds: above 1, faster than real time.
: > "$out/segments.txt"
sizes=(1280x720 1920x1080)
[[ $quick == 0 ]] && sizes+=(3840x2160)
for size in "${sizes[@]}"; do
  jobs_list=(1 default)
  [[ $size == 3840x2160 ]] && jobs_list=(default)
  for jobs in "${jobs_list[@]}"; do
    args=()
    [[ $jobs == 1 ]] && args=(--jobs 1)
    load=$(cut -d ' ' -f 1 /proc/loadavg)
    start=$(date +%s.%N)
    "$bin" --capture "$work/whole.mp4" --size "$size" "${args[@]}" > "$work/whole.log" 2>&1
    end=$(date +%s.%N)
    frames=$(ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets \
      -of csv=p=0 "$work/whole.mp4")
    rm -f "$work/whole.mp4"
    awk -v size="$size" -v jobs="$jobs" -v n="$frames" -v s0="$start" -v s1="$end" -v load="$load" 'BEGIN {
      printf "%s, --jobs %s: %d frames in %.1f s = %.2fx real time (load average before: %s)\n",
        size, jobs, n, s1 - s0, n / 60 / (s1 - s0), load }' >> "$out/segments.txt"
  done
done

: > "$out/passes.txt"
for b in build/ci/tests/frame_bench build/ci/tests/asset_load_bench; do
  [[ -x $b ]] && "$b" --benchmark_repetitions=$runs --benchmark_report_aggregates_only=true >> "$out/passes.txt" 2>&1
done
cat "$out"/*.txt
