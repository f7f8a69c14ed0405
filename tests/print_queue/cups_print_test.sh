#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints through the console's print path onto a real print queue and reads
# the result back: a private CUPS scheduler with a PDF queue as the default
# destination, two printouts (a story, an order form) as two jobs named
# after them, on A4 and on Letter, the PDFs' text compared line by line with
# what was sent and its place on the sheet with the margins asked for. Also
# checks that without a default destination a printout lands in lpt1.txt
# instead.
#
# The scheduler runs from a configuration of its own in a temporary folder
# (clients reach it through CUPS_SERVER), so the machine's own CUPS setup,
# queues and default destination are never touched; it is stopped, and the
# folder and the PDFs removed, on every way out. The packages stay.
#
# Needs root to install cups, cups-pdf and poppler-utils; says "skipped:"
# and exits 0 when they are missing and cannot be installed, except under CI
# (CI set in the environment), where a check that cannot run is a failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
skip() {
  [[ -z "${CI:-}" ]] || fail "cannot run under CI: $*"
  echo "skipped: $*"
  exit 0
}

# --- packages ---------------------------------------------------------------
# Checked by what each brings, since cups-pdf is the name under which apt
# finds the real package, not the name dpkg knows it by.
missing=()
[[ -x /usr/sbin/cupsd && -x /usr/sbin/lpadmin && -x /usr/bin/lp ]] || missing+=(cups)
[[ -e /usr/lib/cups/backend/cups-pdf ]] || missing+=(cups-pdf)
command -v pdftotext >/dev/null || missing+=(poppler-utils)
if [[ ${#missing[@]} -gt 0 ]]; then
  [[ $(id -u) -eq 0 ]] || skip "needs ${missing[*]}: sudo apt-get install -y ${missing[*]}"
  echo "Installing: ${missing[*]}" >&2
  if ! { timeout 120 apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive timeout 300 apt-get install -y -qq "${missing[@]}"; } \
    >/dev/null 2>&1; then
    skip "could not install ${missing[*]} (no network?)"
  fi
fi
PATH="$PATH:/usr/sbin"
# cups-pdf runs as root, and writes into the submitting user's home.
[[ $(id -u) -eq 0 ]] || skip "the PDF queue needs root (cupsd runs the cups-pdf back end as root)"

# --- the program that prints ------------------------------------------------
build=build
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
build_log=$(mktemp)
if ! cmake --build "$build" -j2 --target print_job_driver >"$build_log" 2>&1; then
  tail -n 20 "$build_log" >&2
  rm -f "$build_log"
  fail "could not build print_job_driver (is tests/print_queue added to the build?)"
fi
rm -f "$build_log"
driver="$root/$build/print_job_driver"

# --- a private scheduler ----------------------------------------------------
work=$(mktemp -d /tmp/cups-print-test.XXXXXX)
# Filters run as the lp user and must reach the spool and temporary folders.
chmod 755 "$work"
mkdir -p "$work"/{etc,spool,cache,run,log,home,noqueue}
mkdir -m 1777 "$work/tmp"
cupsd_pid=""
marker="$work/started"
pdfs=()
out_dir=""
out_dir_existed=1

# Stops the scheduler this script started: politely, then after five
# seconds for good.
stop_cupsd() {
  [[ -n "$cupsd_pid" ]] || return 0
  kill -TERM "$cupsd_pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$cupsd_pid" 2>/dev/null || true
  wait "$cupsd_pid" 2>/dev/null || true
  cupsd_pid=""
}

cleanup() {
  stop_cupsd
  [[ ${#pdfs[@]} -gt 0 ]] && rm -f "${pdfs[@]}"
  # A PDF folder that came with the test goes with it.
  [[ $out_dir_existed -eq 0 && -n "$out_dir" ]] && rmdir "$out_dir" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# A signal ends the script through its exit, so the cleanup runs then too.
trap 'exit 1' INT TERM HUP

cat >"$work/etc/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel info
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
EOF
cat >"$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/run
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
Printcap $work/run/printcap
SystemGroup root lpadmin
EOF
touch "$marker"
cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!

# Every client from here on talks to the private scheduler only, and reads
# no lpoptions of the machine's or the user's.
export CUPS_SERVER="$work/cups.sock" CUPS_SERVERROOT="$work/etc" HOME="$work/home" LC_ALL=C
unset LPDEST PRINTER

show_log() {
  echo "--- scheduler log ---" >&2
  tail -n 30 "$work/log/error_log" >&2 2>/dev/null || true
}

for _ in $(seq 1 100); do
  lpstat -r 2>/dev/null | grep -q "scheduler is running" && break
  kill -0 "$cupsd_pid" 2>/dev/null || { show_log; fail "cupsd did not start"; }
  sleep 0.2
done
lpstat -r 2>/dev/null | grep -q "scheduler is running" || { show_log; fail "cupsd did not answer"; }

# --- no default destination: the printout goes to lpt1.txt -------------------
answer=$(lpstat -d 2>&1 || true)
[[ "$answer" == *"no system default destination"* ]] ||
  fail "expected no default destination, lpstat -d said: $answer"
(cd "$work/noqueue" && "$driver" submit) || fail "printing without a queue failed"
{ "$driver" show story && "$driver" show order; } >"$work/expected-lpt1.txt"
[[ -f "$work/noqueue/lpt1.txt" ]] || fail "no lpt1.txt written without a default destination"
cmp -s "$work/noqueue/lpt1.txt" "$work/expected-lpt1.txt" ||
  fail "lpt1.txt does not hold the two printouts byte for byte"
[[ -z "$(lpstat -W all -o 2>/dev/null)" ]] || fail "a job reached the scheduler without a default destination"
echo "ok: no default destination, both printouts appended to lpt1.txt"

# --- a PDF queue as the default destination ----------------------------------
ppd=$(lpinfo -m 2>/dev/null | awk 'tolower($0) ~ /cups-pdf/ {print $1}' | sort | tail -n1)
[[ -n "$ppd" ]] || fail "no cups-pdf PPD among the drivers (lpinfo -m)"
# pdftocairo keeps the text as text, so that pdftotext can read it back. A
# PDF page has no margins of its own: whatever margins the sheets show are
# the ones the program asks for with each job.
lpadmin -p PDF -v cups-pdf:/ -E -m "$ppd" -o pdftops-renderer-default=pdftocairo 2>/dev/null ||
  { show_log; fail "lpadmin could not add the PDF queue"; }
lpadmin -d PDF
answer=$(lpstat -d 2>&1 || true)
[[ "$answer" == "system default destination: PDF" ]] || fail "default destination not set: $answer"

# Where cups-pdf puts its files: its Out folder (${HOME} is the submitting
# user's home), or the folder for anonymous jobs.
user_home=$(getent passwd "$(id -un)" | cut -d: -f6)
out_dir=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n1)
# The configuration names ${HOME} literally, so the text is matched as it stands.
# shellcheck disable=SC2016
out_dir=${out_dir:-'${HOME}/PDF'}
# shellcheck disable=SC2016
out_dir=${out_dir//'${HOME}'/$user_home}
anon_dir=$(sed -n 's/^[[:space:]]*AnonDirName[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n1)
anon_dir=${anon_dir:-/var/spool/cups-pdf/ANONYMOUS}
out_dir_existed=0
[[ -d "$out_dir" ]] && out_dir_existed=1

# The lines of a text, blank lines and form feeds dropped, each trimmed and
# its runs of blanks squeezed: what must survive the trip through the queue.
normalise() {
  tr -d '\r\f' | sed -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' | grep -v '^$' || true
}
"$driver" show story | normalise >"$work/story.txt"
"$driver" show order | normalise >"$work/order.txt"

# Where the words of a PDF lie, from pdftotext -bbox: for each page its
# size and the smallest and largest word coordinates, in points from the
# top left corner, one page a line: "width height left top right bottom".
word_extent() {
  pdftotext -bbox "$1" - | awk '
    function value(name,   m) {
      if (match($0, name "=\"[-0-9.]+\"")) {
        m = substr($0, RSTART + length(name) + 2, RLENGTH - length(name) - 3)
        return m + 0
      }
      return -1
    }
    /<page / { if (page) report(); page = 1; w = value("width"); h = value("height")
               left = 1e9; top = 1e9; right = -1; bottom = -1 }
    /<word / { x0 = value("xMin"); y0 = value("yMin"); x1 = value("xMax"); y1 = value("yMax")
               if (x0 < left) left = x0; if (y0 < top) top = y0
               if (x1 > right) right = x1; if (y1 > bottom) bottom = y1 }
    function report() { printf "%.0f %.0f %.1f %.1f %.1f %.1f\n", w, h, left, top, right, bottom }
    END { if (page) report() }'
}

# Prints both printouts onto the PDF queue with `media` as its paper
# (width and height in points given for the check) and reads them back:
# two jobs, two PDFs named after the printouts, every line whole, and every
# word at least half an inch (36 points) from each edge, the lines starting
# at the program's own left margin, 62 points.
jobs_done_before=0
print_on() {
  local media=$1 paper_width=$2 paper_height=$3
  lpadmin -p PDF -o media-default="$media" 2>/dev/null || fail "could not set the paper to $media"
  local round_marker="$work/round-$media"
  touch "$round_marker"
  sleep 1 # a PDF written in this second must count as newer than the marker

  (cd "$work/noqueue" && "$driver" submit) || fail "printing to the PDF queue failed ($media)"
  [[ $(stat -c %s "$work/noqueue/lpt1.txt") -eq $(stat -c %s "$work/expected-lpt1.txt") ]] ||
    fail "with a default destination the printouts still went to lpt1.txt"

  # Both jobs must leave the queue within a minute.
  for _ in $(seq 1 120); do
    [[ -z "$(lpstat -o 2>/dev/null)" ]] && break
    sleep 0.5
  done
  [[ -z "$(lpstat -o 2>/dev/null)" ]] || { show_log; fail "jobs still queued after 60 s: $(lpstat -o)"; }
  local jobs_done
  jobs_done=$(lpstat -W completed -o 2>/dev/null | wc -l)
  [[ $((jobs_done - jobs_done_before)) -eq 2 ]] ||
    { show_log; fail "expected 2 completed jobs on $media, found $((jobs_done - jobs_done_before))"; }
  jobs_done_before=$jobs_done

  # cups-pdf writes the file as the job's last step; give it a moment.
  local round=()
  for _ in $(seq 1 50); do
    mapfile -t round < <(find "$out_dir" "$anon_dir" -maxdepth 1 -name '*.pdf' -newer "$round_marker" 2>/dev/null)
    [[ ${#round[@]} -ge 2 ]] && break
    sleep 0.2
  done
  pdfs+=("${round[@]}")
  [[ ${#round[@]} -eq 2 ]] || { show_log; fail "expected 2 PDFs (one per printout) on $media, found ${#round[@]}"; }

  local found_story=0 found_order=0 pdf name
  for pdf in "${round[@]}"; do
    pdftotext -layout "$pdf" - | normalise >"$work/pdf.txt"
    name=$(basename "$pdf")
    if cmp -s "$work/pdf.txt" "$work/story.txt"; then
      found_story=$((found_story + 1))
      cp "$work/pdf.txt" "$work/story-pdf.txt"
      # cups-pdf names the file after the job's title, blanks made "_".
      [[ "$name" == *Marigold_and_the_Purple_Dragon* ]] ||
        fail "the story's PDF is not named after the story: $name"
    elif cmp -s "$work/pdf.txt" "$work/order.txt"; then
      found_order=$((found_order + 1))
      [[ "$name" == *Order_form_for_Dana_Example* ]] ||
        fail "the order form's PDF is not named after the order form: $name"
    else
      echo "--- $pdf differs from both printouts; its text: ---" >&2
      cat "$work/pdf.txt" >&2
      fail "a PDF does not hold a printout line for line ($media)"
    fi

    local width height left top right bottom
    while read -r width height left top right bottom; do
      [[ "$width" -eq $paper_width && "$height" -eq $paper_height ]] ||
        fail "$name: a page of ${width}x$height points, not $media"
      awk -v l="$left" -v t="$top" -v r="$right" -v b="$bottom" -v w="$width" -v h="$height" \
        'BEGIN { exit !(l >= 36 && t >= 36 && w - r >= 36 && h - b >= 36) }' ||
        fail "$name on $media: words within half an inch of an edge (left $left, top $top, right $right, bottom $bottom)"
      awk -v l="$left" 'BEGIN { exit !(l >= 61 && l <= 63) }' ||
        fail "$name on $media: lines start $left points in, not at the 62-point margin"
    done < <(word_extent "$pdf")
  done
  [[ $found_story -eq 1 && $found_order -eq 1 ]] ||
    fail "expected one story PDF and one order form PDF on $media, got $found_story and $found_order"

  # Spelled out, though the comparison above implies it: each line of exactly
  # 80 characters is one line on the page, not wrapped onto a second.
  local long_lines=0 line
  while IFS= read -r line; do
    long_lines=$((long_lines + 1))
    grep -qFx "$(printf '%s' "$line" | normalise)" "$work/story-pdf.txt" ||
      fail "an 80-character line did not arrive whole on $media: $line"
  done < <("$driver" show story | tr -d '\r\f' | awk 'length($0) == 80')
  [[ $long_lines -ge 3 ]] || fail "the story should have lines of 80 characters to check"

  echo "ok: $media: 2 jobs, 2 PDFs named after them, every line whole ($long_lines of 80 characters unwrapped), every word inside the margins"
}

print_on iso_a4_210x297mm 595 842
print_on na_letter_8.5x11in 612 792

# --- no scheduler at all: lpt1.txt again -------------------------------------
stop_cupsd
mkdir "$work/noscheduler"
(cd "$work/noscheduler" && "$driver" submit) || fail "printing without a scheduler failed"
cmp -s "$work/noscheduler/lpt1.txt" "$work/expected-lpt1.txt" ||
  fail "without a scheduler the printouts did not land in lpt1.txt"
echo "ok: no scheduler running, both printouts appended to lpt1.txt"
echo "cups print test: passed"
