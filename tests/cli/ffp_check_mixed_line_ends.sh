#!/usr/bin/env bash
# ffp --check on lists put together from ordinary outputs, as `cat` or `{ a; b; } >list` makes
# them: every layout of ffp and the lines of md5sum, sha1sum and sha256sum, each piece in LF or
# CR LF (a piece of ffp's CR LF layouts that holds a name with a line feed stays CR LF: only
# there is that name one record). Every record must be reported (OK or FAILED), the files
# changed since must fail, and nothing else; the verdicts come from python's hashlib, not ffp.
# Usage: ffp_check_mixed_line_ends.sh FFP
set -euo pipefail
ffp="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - "$ffp" <<'PY'
import collections, glob, hashlib, os, random, re, shutil, subprocess, sys

ffp = sys.argv[1]
rng = random.Random(20261218)  # fixed: a failure is the same failure on every run
os.makedirs("files")
names = ["a.txt", "b.bin", "c d.txt", "文件.txt", "e.dat", "f.txt", "g.log", "h i j.txt",
         "k.txt", "l.bin", "m.txt", "new\nline.txt"]
for i, name in enumerate(names):
    with open(os.path.join("files", name), "wb") as f:
        f.write(os.urandom(rng.randint(0, 3000)) + bytes([i]))
# The log file is written next to the program.
shutil.copy(ffp, "ffp-log")


def run(args):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE).stdout


def logged(paths):
    for old in glob.glob("文件指纹_*.Log"):
        os.remove(old)
    subprocess.run(["./ffp-log", "--log"] + paths, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    (log,) = glob.glob("文件指纹_*.Log")
    return open(log, "rb").read()


# Each maker gives the text of one piece and how many records it holds per file.
makers = {
    "csv": (lambda p: run([ffp, "--format", "csv"] + p), 1),
    "csv256": (lambda p: run([ffp, "--sha256", "--format", "csv"] + p), 1),
    "json": (lambda p: run([ffp, "--format", "json"] + p), 1),
    "md5sum": (lambda p: run([ffp, "--format", "md5sum"] + p), 1),
    "sha256sum": (lambda p: run([ffp, "--format", "sha256sum"] + p), 1),
    "bsd": (lambda p: run([ffp, "--format", "bsd"] + p), 2),  # a tag per digest
    "oneline": (lambda p: run([ffp, "--format", "oneline"] + p), 1),
    "view": (lambda p: run([ffp] + p), 1),
    "log": (logged, 1),
    "coreutils-md5": (lambda p: run(["md5sum"] + p), 1),
    "coreutils-sha1": (lambda p: run(["sha1sum"] + p), 1),
    "coreutils-sha256": (lambda p: run(["sha256sum"] + p), 1),
}


def digest(name):
    return hashlib.sha256(open(os.path.join("files", name), "rb").read()).hexdigest()


# Pieces made before some files change: (maker, text, records as (file, times), CR LF only).
crlf_layouts = {"csv", "csv256", "oneline", "view", "log"}
pieces = []
for maker, (make, per_file) in makers.items():
    for _ in range(4):
        chosen = rng.sample(names, rng.randint(1, 4))
        text = make([os.path.join("files", n) for n in chosen])
        keep_crlf = maker in crlf_layouts and any("\n" in n for n in chosen)
        pieces.append((maker, text, [(n, per_file) for n in chosen], keep_crlf))
assert any(keep for _, _, _, keep in pieces), "no piece holds the name with a line feed"
made = {n: digest(n) for n in names}
changed = set(rng.sample(names, 3))
for name in changed:
    with open(os.path.join("files", name), "ab") as f:
        f.write(b"changed")
assert all((digest(n) != made[n]) == (n in changed) for n in names)


def line_ends(text, crlf):
    text = text.replace(b"\r\n", b"\n")
    return text.replace(b"\n", b"\r\n") if crlf else text


# A name with a line feed is shown escaped, after a backslash.
result = re.compile(rb"^\\?files/(.+): (OK|FAILED)$")
failures = 0
for trial in range(300):
    picked = rng.sample(pieces, rng.randint(2, 5))
    listed = b"".join(text if crlf else line_ends(text, rng.random() < 0.5)
                      for _, text, _, crlf in picked)
    with open("list.txt", "wb") as f:
        f.write(listed)
    want = collections.Counter()
    for _, _, records, _ in picked:
        for name, times in records:
            verdict = b"FAILED" if digest(name) != made[name] else b"OK"
            want[(name.replace("\n", "\\n").encode(), verdict)] += times
    got_run = subprocess.run([ffp, "-c", "--strict", "--warn", "list.txt"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    got = collections.Counter()
    other = []
    for line in got_run.stdout.splitlines():
        m = result.match(line)
        if m:
            got[(m.group(1), m.group(2))] += 1
        else:
            other.append(line)
    status = 1 if any(v == b"FAILED" for _, v in want) else 0
    if got != want or other or got_run.returncode != status or got_run.stderr.count(b"improperly"):
        failures += 1
        if failures <= 3:
            print(f"list {trial}: {[m for m, _, _, _ in picked]}", file=sys.stderr)
            print(f"  missing: {dict(want - got)}\n  extra: {dict(got - want)}", file=sys.stderr)
            print(f"  status {got_run.returncode} (want {status}); other lines: {other[:3]}",
                  file=sys.stderr)
            print("  " + got_run.stderr.decode(errors="replace")[:600], file=sys.stderr)
if failures:
    sys.exit(f"FAIL: {failures} of 300 mixed lists were not verified record for record")

# The coreutils pieces alone, in any line ends, give what md5sum -c and sha256sum -c give.
for maker, tool in (("coreutils-md5", "md5sum"), ("coreutils-sha256", "sha256sum")):
    texts = [text for m, text, _, _ in pieces if m == maker]
    listed = b"".join(line_ends(t, i % 2 == 0) for i, t in enumerate(texts))
    with open("list.txt", "wb") as f:
        f.write(listed)
    want = subprocess.run([tool, "-c", "list.txt"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    got = subprocess.run([ffp, "-c", "list.txt"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if (want.stdout, want.returncode) != (got.stdout, got.returncode):
        sys.exit(f"FAIL: {maker} pieces: ffp -c differs from {tool} -c")
PY
echo "ffp --check on mixed line ends: passed"
