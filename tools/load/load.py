"""One sandbox and N clients at once (see scripts/load); prints the table and exits 0 when every
session passed, 1 when one did not, 2 for a bad command line."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# A row of the client's summary table: number, step, result, game s, real s, frames, allocations.
ROW = re.compile(r"^\s+(\d+)\s+(.+?)\s{2,}(ok|FAILED|skipped|not run)\s+([\d.]+)\s+([\d.]+)\s+(\d+)\s+([\d.]+)\s*$")
PASSED = re.compile(r"^\s+(\d+) of (\d+) steps passed")
USER = re.compile(r"client: logged in as (\d+)")
# The clients start this far apart: a crowd logging in within seconds, not in one instant (under
# --fast a login's own time-outs run on the game clock, far ahead of the servers' answers).
STAGGER_SECONDS = 0.1


def percentile(values, p):
    """The nearest-rank percentile of a non-empty list."""
    ordered = sorted(values)
    rank = max(1, -(-len(ordered) * p // 100))
    return ordered[int(rank) - 1]


def wait_rusage(process):
    """Waits for the child; (exit code, CPU seconds, peak RSS in MiB)."""
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def main(argv):
    if len(argv) < 3 or not argv[2].isdigit() or int(argv[2]) < 1:
        print("usage: scripts/load N [client arguments...]  (N: the number of clients, 1 or more)", file=sys.stderr)
        return 2
    build, count, extra = argv[1], int(argv[2]), argv[3:]
    client, sandbox = os.path.join(build, "client"), os.path.join(build, "sandbox")
    work = tempfile.mkdtemp(prefix="load-", dir=os.path.abspath("build"))
    os.chmod(work, 0o700)
    config = os.path.join(work, "servers.json")

    server = subprocess.Popen([sandbox, "--control", "--write-config", config],
                              stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "sandbox.log"), "w"))
    for _ in range(100):
        if os.path.exists(config) and os.path.getsize(config) > 0:
            break
        if server.poll() is not None:
            print("load: the sandbox stopped at its start (see %s)" % os.path.join(work, "sandbox.log"), file=sys.stderr)
            return 1
        time.sleep(0.1)
    else:
        print("load: the sandbox wrote no settings within 10 s", file=sys.stderr)
        server.kill()
        return 1

    clients = []
    started = time.monotonic()
    for i in range(count):
        folder = os.path.join(work, "client%d" % i)
        os.makedirs(os.path.join(folder, "data"), mode=0o700)
        os.makedirs(os.path.join(folder, "secrets"), mode=0o700)
        out = open(os.path.join(folder, "output.txt"), "w")
        args = [client, "--data-dir", os.path.join(folder, "data"), "--secrets-dir", os.path.join(folder, "secrets"),
                "--fast", "--verbose", "--server-config", config] + extra
        clients.append((subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT), folder, out, time.monotonic()))
        time.sleep(STAGGER_SECONDS)

    rows, steps = [], {}
    for process, folder, out, begun in clients:
        code, cpu, rss = wait_rusage(process)
        wall = time.monotonic() - begun
        out.close()
        text = open(os.path.join(folder, "output.txt"), errors="replace").read()
        passed, total, user = "?", "?", "?"
        for line in text.splitlines():
            if m := ROW.match(line):
                steps.setdefault(m.group(2).strip() + " (#" + m.group(1) + ")", []).append(float(m.group(5)))
            elif m := PASSED.match(line):
                passed, total = m.group(1), m.group(2)
            elif user == "?" and (m := USER.search(line)):
                user = m.group(1)
        rows.append((os.path.basename(folder), user, code, "%s/%s" % (passed, total), wall, cpu, rss))
    elapsed = time.monotonic() - started

    server.send_signal(signal.SIGTERM)
    _, server_cpu, server_rss = wait_rusage(server)

    print("%-10s %-7s %-5s %-7s %8s %8s %10s" % ("client", "user", "exit", "steps", "real s", "cpu s", "peak MiB"))
    for name, user, code, passed, wall, cpu, rss in rows:
        print("%-10s %-7s %-5d %-7s %8.2f %8.2f %10.1f" % (name, user, code, passed, wall, cpu, rss))
    print("%-10s %-7s %-5s %-7s %8.2f %8.2f %10.1f" % ("sandbox", "", "", "", elapsed, server_cpu, server_rss))
    ok = sum(1 for row in rows if row[2] == 0)
    print("sessions passed: %d of %d in %.1f s" % (ok, count, elapsed))
    cpus, rsss = [row[5] for row in rows], [row[6] for row in rows]
    print("client cpu s: p50 %.2f, max %.2f; peak MiB: p50 %.1f, max %.1f"
          % (percentile(cpus, 50), max(cpus), percentile(rsss, 50), max(rsss)))
    if steps:
        name, times = max(steps.items(), key=lambda kv: (percentile(kv[1], 95), percentile(kv[1], 50)))
        print("slowest step: %s, real s p50 %.2f, p95 %.2f (%d sessions)"
              % (name, percentile(times, 50), percentile(times, 95), len(times)))
    if ok == count:
        shutil.rmtree(work, ignore_errors=True)
        return 0
    print("outputs kept: %s" % work)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
