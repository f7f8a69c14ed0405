#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints through the console's print path onto a real print queue and reads
# the result back: a private CUPS scheduler with a PDF queue as the default
# destination, two printouts (a story, an order form) as two jobs, and the
# PDFs' text compared line by line with what was sent. Also checks that
# without a default destination a printout lands in lpt1.txt instead.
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
# PDF page has no margins, unlike paper in a real printer: give it the half
# inch (36 points) a side that a laser printer keeps, on A4, the narrower of
# the usual papers. There 80 columns fit at 12 characters per inch but not
# at 10.
lpadmin -p PDF -v cups-pdf:/ -E -m "$ppd" -o pdftops-renderer-default=pdftocairo \
  -o media-default=iso_a4_210x297mm -o page-left-default=36 -o page-right-default=36 \
  -o page-top-default=36 -o page-bottom-default=36 2>/dev/null ||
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

(cd "$work/noqueue" && "$driver" submit) || fail "printing to the PDF queue failed"
[[ $(stat -c %s "$work/noqueue/lpt1.txt") -eq $(stat -c %s "$work/expected-lpt1.txt") ]] ||
  fail "with a default destination the printouts still went to lpt1.txt"

# Both jobs must leave the queue within a minute.
for _ in $(seq 1 120); do
  [[ -z "$(lpstat -o 2>/dev/null)" ]] && break
  sleep 0.5
done
[[ -z "$(lpstat -o 2>/dev/null)" ]] || { show_log; fail "jobs still queued after 60 s: $(lpstat -o)"; }
jobs_done=$(lpstat -W completed -o 2>/dev/null | wc -l)
[[ "$jobs_done" -eq 2 ]] || { show_log; fail "expected 2 completed jobs, found $jobs_done"; }

# cups-pdf writes the file as the job's last step; give it a moment.
for _ in $(seq 1 50); do
  mapfile -t pdfs < <(find "$out_dir" "$anon_dir" -maxdepth 1 -name '*.pdf' -newer "$marker" 2>/dev/null)
  [[ ${#pdfs[@]} -ge 2 ]] && break
  sleep 0.2
done
[[ ${#pdfs[@]} -eq 2 ]] || { show_log; fail "expected 2 PDFs (one per printout), found ${#pdfs[@]}"; }

# The lines of a text, blank lines and form feeds dropped, each trimmed and
# its runs of blanks squeezed: what must survive the trip through the queue.
normalise() {
  tr -d '\r\f' | sed -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' | grep -v '^$' || true
}
"$driver" show story | normalise >"$work/story.txt"
"$driver" show order | normalise >"$work/order.txt"

found_story=0
found_order=0
for pdf in "${pdfs[@]}"; do
  pdftotext -layout "$pdf" - | normalise >"$work/pdf.txt"
  if cmp -s "$work/pdf.txt" "$work/story.txt"; then
    found_story=$((found_story + 1))
    cp "$work/pdf.txt" "$work/story-pdf.txt"
  elif cmp -s "$work/pdf.txt" "$work/order.txt"; then
    found_order=$((found_order + 1))
  else
    echo "--- $pdf differs from both printouts; its text: ---" >&2
    cat "$work/pdf.txt" >&2
    fail "a PDF does not hold a printout line for line"
  fi
done
[[ $found_story -eq 1 && $found_order -eq 1 ]] ||
  fail "expected one story PDF and one order form PDF, got $found_story and $found_order"

# Spelled out, though the comparison above implies it: each line of exactly
# 80 characters is one line on the page, not wrapped onto a second.
long_lines=0
while IFS= read -r line; do
  long_lines=$((long_lines + 1))
  grep -qFx "$(printf '%s' "$line" | normalise)" "$work/story-pdf.txt" ||
    fail "an 80-character line did not arrive whole: $line"
done < <("$driver" show story | tr -d '\r\f' | awk 'length($0) == 80')
[[ $long_lines -ge 3 ]] || fail "the story should have lines of 80 characters to check"

echo "ok: 2 jobs, 2 PDFs, every line whole ($long_lines of 80 characters unwrapped)"

# --- no scheduler at all: lpt1.txt again -------------------------------------
stop_cupsd
mkdir "$work/noscheduler"
(cd "$work/noscheduler" && "$driver" submit) || fail "printing without a scheduler failed"
cmp -s "$work/noscheduler/lpt1.txt" "$work/expected-lpt1.txt" ||
  fail "without a scheduler the printouts did not land in lpt1.txt"
echo "ok: no scheduler running, both printouts appended to lpt1.txt"
echo "cups print test: passed"
