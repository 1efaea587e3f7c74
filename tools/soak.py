#!/usr/bin/env python3
"""The soak run, by hand: the built program flies for hours of simulated time
on the emulated screen while the pages are tapped through over and over; it
samples the resident memory and the heart beat and prints the figures.

    python3 tools/soak.py [--mode sim|fly] [--hours 6] [--speedup 15]
                          [--build build/release] [--run DIR] [--png]

sim: taps Simulator on the start screen; the simulator flies (with its own
     four FLARM targets). The simulator opens no port, so no capture is fed.
fly: taps Fly; device slot A is a TCP server fed with a generated GPS flight
     (RMC and GGA, one fix per simulated second) and slot B a TCP server fed
     with a FLARM capture of ../shared/data/flarm/ in a loop
     (tools/zevaro_nmea_feed.py), at the same pace.

The main timer runs --speedup times faster (ZEVARO_TIMER_SPEEDUP), so one
simulated hour takes 3600 / speedup seconds; the simulated time is the heart
beat count / 2 (the simulator steps on every second tick). The heart beat is
read from the run-time log (ZEVARO_HEARTBEAT_LOG=1: one line a minute of
ticks). Memory is VmRSS of /proc/PID/status and Rss / Anonymous of
/proc/PID/smaps_rollup; each thread's wake-ups are its context switches
(/proc/PID/task/TID/status). Goals: growth after the first simulated hour
under 1 MB, the heart beat advancing at every sample, every thread woken
between samples, a clean stop on SIGTERM (exit status 111). The exit status
of this script is 0 when all hold.

Waypoints, airspace and topology: the demo region (data/demo, as the run
command uses it) or --data DIR, copied into the user data; the generated
flight starts at the profile's home. The program is the RelWithDebInfo build
of scripts/run.sh; build it first (cmake --build build/release --target
zevaro).
"""
import argparse
import csv
import math
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import zevaro_tap  # noqa: E402

SHARED = os.path.join(os.path.dirname(ROOT), "shared", "data")
WIDTH = 600


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def nmea(body):
    c = 0
    for ch in body.encode():
        c ^= ch
    return "$%s*%02X\r\n" % (body, c)


def dm(value, lat):
    hemi = ("N" if value >= 0 else "S") if lat else ("E" if value >= 0 else "W")
    value = abs(value)
    deg = int(value)
    minutes = (value - deg) * 60
    return ("%02d%07.4f" if lat else "%03d%07.4f") % (deg, minutes), hemi


class GpsFlight:
    """A glider cruising legs and circling in thermals around a start point:
    one fix per call, one simulated second apart."""

    def __init__(self, lat, lon):
        self.lat, self.lon = lat, lon
        self.lat0, self.lon0 = lat, lon
        self.alt = 1500.0
        self.track = 90.0
        self.t = 9 * 3600  # 09:00:00 UTC
        self.day = 0

    def step(self):
        phase = self.t % 600
        circling = phase >= 450
        if circling:
            self.track = (self.track + 12) % 360
            speed, climb = 25.0, 2.0
        else:
            # Cruise back towards the start point when more than 40 km away.
            dn = (self.lat0 - self.lat) * 111195
            de = (self.lon0 - self.lon) * 111195 * math.cos(math.radians(self.lat))
            if math.hypot(dn, de) > 40000:
                self.track = math.degrees(math.atan2(de, dn)) % 360
            speed, climb = 38.0, -1.2
        self.alt = min(2600.0, max(700.0, self.alt + climb))
        self.lat += speed * math.cos(math.radians(self.track)) / 111195
        self.lon += speed * math.sin(math.radians(self.track)) / (111195 * math.cos(math.radians(self.lat)))
        self.t += 1
        secs = self.t % 86400
        day = self.t // 86400
        hms = "%02d%02d%02d" % (secs // 3600, secs // 60 % 60, secs % 60)
        date = "%02d1226" % (21 + day)
        la, ns = dm(self.lat, True)
        lo, ew = dm(self.lon, False)
        knots = speed / 0.514444
        return (nmea("GPRMC,%s,A,%s,%s,%s,%s,%.1f,%.1f,%s,," % (hms, la, ns, lo, ew, knots, self.track, date)) +
                nmea("GPGGA,%s,%s,%s,%s,%s,1,09,0.9,%.1f,M,48.0,M,," % (hms, la, ns, lo, ew, self.alt)))


def feed_gps(port, flight, period, stop):
    """Slot A: connects (again after a port restart) and sends one fix per period."""
    while not stop.is_set():
        try:
            sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        except OSError:
            time.sleep(0.2)
            continue
        with sock:
            nxt = time.monotonic()
            try:
                while not stop.is_set():
                    sock.sendall(flight.step().encode())
                    nxt += period
                    time.sleep(max(0.0, nxt - time.monotonic()))
            except OSError:
                time.sleep(0.2)


def read_status(pid):
    out = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            k, _, v = line.partition(":")
            if k in ("VmRSS", "VmHWM", "VmSize", "Threads"):
                out[k] = int(v.split()[0])
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                k, _, v = line.partition(":")
                if k in ("Rss", "Pss", "Anonymous", "Private_Dirty"):
                    out["smaps_" + k] = int(v.split()[0])
    except OSError:
        pass
    return out


def thread_cpu(pid):
    """CPU ticks (user + system) of each thread, by thread id."""
    ticks = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/stat" % (pid, tid)) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks[int(tid)] = int(fields[11]) + int(fields[12])
        except (OSError, IndexError):
            pass
    return ticks


def thread_wakes(pid):
    """Context switches of each thread, by thread id: every wake-up counts, so
    a thread that waits with a time-out or sleeps in steps advances, and one
    blocked for good (a lock never released) does not."""
    wakes = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        n = 0
        try:
            with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                for line in f:
                    key, _, value = line.partition(":")
                    if key.endswith("ctxt_switches"):
                        n += int(value)
        except (OSError, IndexError, ValueError):
            continue
        wakes[int(tid)] = n
    return wakes


def last_heart_beat(log_path):
    beat = None
    try:
        with open(log_path, "rb") as f:
            for line in f:
                i = line.find(b". Heart beat ")
                if i >= 0:
                    beat = int(line[i + 13:].split()[0])
    except OSError:
        pass
    return beat


def program_pid(program, data, seconds=30):
    """The program's process under a wrapper: the one running it with our data."""
    exe = os.path.realpath(program)
    mark = ("ZEVARO_DATA=%s" % data).encode()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                if os.path.realpath("/proc/%s/exe" % entry) != exe:
                    continue
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if mark in f.read().split(b"\0"):
                        return int(entry)
            except OSError:
                continue
        time.sleep(0.1)
    sys.exit("the program's process was not found")


def wait_for(log_path, text, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            with open(log_path, "rb") as f:
                if text.encode() in f.read():
                    return True
        except OSError:
            pass
        time.sleep(0.1)
    return False


def cup_degrees(text):
    """A CUP latitude (DDMM.mmmN) or longitude (DDDMM.mmmE) in degrees."""
    value, hemi = text[:-1], text[-1]
    d = float(value[:-6]) + float(value[-6:]) / 60
    return -d if hemi in "SW" else d


def home_position(data):
    """Latitude and longitude of the profile's home waypoint (a CUP file),
    where the generated flight starts; the demo region's centre otherwise."""
    values = {}
    try:
        with open(os.path.join(data, "_Configuration", "DEFAULT_PROFILE.prf"), newline="") as f:
            for line in f:
                k, _, v = line.strip().partition("=")
                values[k] = v.strip('"')
        row = int(values["HomeWaypoint1b"]) - 19  # after the 19 reserved waypoints
        with open(os.path.join(data, "_Waypoints", values["WPFile"]), newline="") as f:
            fields = list(csv.reader(f))[1 + row]
        return cup_degrees(fields[3]), cup_degrees(fields[4])
    except (OSError, KeyError, ValueError, IndexError):
        return 50.78, 6.10


def prepare_data(data, args, ports):
    conf = os.path.join(data, "_Configuration")
    os.makedirs(conf, exist_ok=True)
    shutil.copytree(args.data, data, dirs_exist_ok=True)
    with open(os.path.join(args.share, "_System", "CREDITS.TXT"), "rb") as f:
        # The information page of this version was seen: the run starts on the map.
        open(os.path.join(conf, "LASTINFO.TXT"), "wb").write(f.read()[:4])
    if ports:
        with open(os.path.join(conf, "DEFAULT_DEVICE.dvc"), "w", newline="") as f:
            f.write('DeviceA="Generic"\r\nPort1Name="TCPServer"\r\nIpPort1=%d\r\n'
                    'DeviceB="Generic"\r\nPort2Name="TCPServer"\r\nIpPort2=%d\r\n' % ports)


# Taps that step through every page: the right zone of the map or of a page
# steps the page type (at the right edge, beside a message box, whose tap
# would only acknowledge it), the middle of the bottom bar the page group, its
# right part the bottom bar's stripe (not the menu corner further right).
NEXT_TYPE = (588, 400)
NEXT_GROUP = (300, 780)
NEXT_STRIPE = (450, 780)


def tapper(fifo_path, period, stop, counter):
    with open(fifo_path, "wb", buffering=0) as fifo:
        n = 0
        while not stop.is_set():
            step = n % 15
            if step == 14:
                x, y = NEXT_STRIPE
            elif step % 7 == 6:
                x, y = NEXT_GROUP
            else:
                x, y = NEXT_TYPE
            zevaro_tap.tap(fifo, y, WIDTH - x)  # the panel's frame
            counter[0] += 1
            n += 1
            stop.wait(period)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--mode", choices=("sim", "fly"), default="sim")
    ap.add_argument("--hours", type=float, default=6.0, help="simulated hours")
    ap.add_argument("--speedup", type=int, default=15, help="main timer speed-up, 1 to 50")
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    ap.add_argument("--run", help="run folder (default: a new temporary one, kept)")
    ap.add_argument("--data", default=os.path.join(ROOT, "data", "demo"),
                    help="folder copied into the user data (default: the demo region)")
    ap.add_argument("--flarm", default=os.path.join(SHARED, "flarm", "serial_log_contact_B88965.txt"))
    ap.add_argument("--tap-seconds", type=float, default=1.0, help="real seconds between taps")
    ap.add_argument("--sample-minutes", type=float, default=10.0, help="simulated minutes between samples")
    ap.add_argument("--png", action="store_true", help="keep the screen PNGs (large)")
    ap.add_argument("--wrap", default="", help='a command the program runs under, e.g. "heaptrack -o FILE"')
    args = ap.parse_args()
    # Ended from outside: stop the program and the feeds on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("soak: ended by a signal"))
    if args.sample_minutes < 2:
        sys.exit("--sample-minutes: at least 2, the heart beat is logged once a simulated minute")
    args.share = os.path.join(args.build, "share")
    program = os.path.join(args.build, "zevaro")
    if not os.path.exists(program):
        sys.exit("no program at %s: build it first" % program)

    run = args.run or tempfile.mkdtemp(prefix="zv-soak-")
    data, screen = os.path.join(run, "data"), os.path.join(run, "screen")
    os.makedirs(screen, exist_ok=True)
    ports = (free_port(), free_port()) if args.mode == "fly" else None
    prepare_data(data, args, ports)
    touch = os.path.join(run, "touch")
    if not os.path.exists(touch):
        os.mkfifo(touch)
    # Held open for writing, so the program never reads an end.
    hold = os.open(touch, os.O_RDWR | os.O_NONBLOCK)
    log_path = os.path.join(data, "RUNTIME.log")

    env = dict(os.environ)
    env.update(ZEVARO_DATA=data, ZEVARO_SHARE=args.share, ZEVARO_SCREEN="emulated", ZEVARO_SCREEN_DIR=screen,
               ZEVARO_KEY_DEVICE="", ZEVARO_TOUCH_DEVICE=touch, ZEVARO_SCREEN_PNG="1" if args.png else "0",
               ZEVARO_TIMER_SPEEDUP=str(args.speedup), ZEVARO_HEARTBEAT_LOG="1",
               ZEVARO_SIM_SPEED=env.get("ZEVARO_SIM_SPEED", "30"), ZEVARO_SIM_TURN=env.get("ZEVARO_SIM_TURN", "2"),
               ZEVARO_SIM_ALTITUDE=env.get("ZEVARO_SIM_ALTITUDE", "1500"))
    stderr = open(os.path.join(run, "stderr.txt"), "wb")
    proc = subprocess.Popen(args.wrap.split() + [program], env=env, stdout=stderr, stderr=stderr)
    pid = program_pid(program, data) if args.wrap else proc.pid
    print("soak: %s mode, %.1f simulated hours at speed-up %d; run folder %s; pid %d" %
          (args.mode, args.hours, args.speedup, run, pid), flush=True)
    stop = threading.Event()
    helpers = []
    feeder = None
    ok = True
    try:
        if not wait_for(log_path, "Language load file", 60):
            sys.exit("start-up screen not reached")
        time.sleep(0.5)
        with open(touch, "wb", buffering=0) as fifo:
            x, y = (450, 775) if args.mode == "sim" else (150, 775)  # Simulator / Fly
            zevaro_tap.tap(fifo, y, WIDTH - x)
        if not wait_for(log_path, "ProgramStarted=NormalOp", 120):
            sys.exit("the map was not reached")
        period = 1.0 / args.speedup  # one simulated second
        if args.mode == "fly":
            flight = GpsFlight(*home_position(data))
            helpers.append(threading.Thread(target=feed_gps, args=(ports[0], flight, period, stop), daemon=True))
            # The capture's lines at about five a simulated second.
            feeder = subprocess.Popen([sys.executable, os.path.join(HERE, "zevaro_nmea_feed.py"), args.flarm,
                                       str(ports[1]), "%.4f" % (period / 5), "--loop"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        taps = [0]
        helpers.append(threading.Thread(target=tapper, args=(touch, args.tap_seconds, stop, taps), daemon=True))
        for t in helpers:
            t.start()

        goal_beats = int(args.hours * 3600 * 2)
        sample_real = args.sample_minutes * 60 / args.speedup
        samples = []
        start_real = time.monotonic()
        prev = None
        print("%8s %8s %9s %9s %9s %9s %7s %6s %s" % ("sim h", "real s", "beats", "VmRSS", "Rss", "Anon", "taps",
                                                      "thr", "thread CPU ticks since last sample"), flush=True)
        while True:
            time.sleep(sample_real)
            if proc.poll() is not None:
                print("soak: the program ended early with %d" % proc.returncode)
                ok = False
                break
            beat = last_heart_beat(log_path) or 0
            st = read_status(pid)
            cpu = thread_cpu(pid)
            wakes = thread_wakes(pid)
            d_cpu = {t: cpu[t] - prev["cpu"].get(t, 0) for t in cpu} if prev else {}
            # A thread seen at the last sample that did not wake since.
            idle = sorted(t for t in wakes if prev and t in prev["wakes"] and wakes[t] == prev["wakes"][t])
            s = dict(st, beat=beat, real=time.monotonic() - start_real, cpu=cpu, wakes=wakes, taps=taps[0],
                     idle=idle)
            s["stalled"] = prev is not None and beat <= prev["beat"]
            samples.append(s)
            print("%8.2f %8.0f %9d %9d %9d %9d %7d %6d %s%s%s" %
                  (beat / 7200, s["real"], beat, st.get("VmRSS", 0), st.get("smaps_Rss", 0),
                   st.get("smaps_Anonymous", 0), taps[0], st.get("Threads", 0),
                   " ".join(str(d_cpu[t]) for t in sorted(d_cpu)), "  HEART BEAT STALLED" if s["stalled"] else "",
                   "  threads not woken: %s" % idle if idle else ""),
                  flush=True)
            prev = s
            if beat >= goal_beats:
                break
    finally:
        stop.set()
        if feeder:
            feeder.kill()
            feeder.wait()
        if proc.poll() is None:
            os.kill(pid, signal.SIGTERM)
            try:
                proc.wait(60)
            except subprocess.TimeoutExpired:
                print("soak: no stop within 60 s after SIGTERM (a thread hangs?)")
                os.kill(pid, signal.SIGKILL)
                proc.kill()
                proc.wait()
                ok = False
        os.close(hold)

    print("\nsoak: exit status %d (111 expected)" % proc.returncode)
    ok = ok and proc.returncode == 111
    first_hour = [s for s in samples if s["beat"] >= 7200]
    if not first_hour:
        print("soak: the first simulated hour was not reached")
        return 1
    one, end = first_hour[0], samples[-1]
    peak = max(s["VmRSS"] for s in first_hour)
    growth = end["VmRSS"] - one["VmRSS"]
    anon_growth = end.get("smaps_Anonymous", 0) - one.get("smaps_Anonymous", 0)
    advances = [b["beat"] - a["beat"] for a, b in zip(samples, samples[1:])]
    stalls = sum(1 for s in samples[1:] if s["stalled"])
    print("soak: simulated %.2f h in %.0f s real (%d samples, %d taps)" %
          (end["beat"] / 7200, end["real"], len(samples), end["taps"]))
    print("soak: VmRSS at 1 h %d KiB, at the end %d KiB, highest sampled after 1 h %d KiB" %
          (one["VmRSS"], end["VmRSS"], peak))
    print("soak: growth after the first hour: VmRSS %+d KiB, anonymous %+d KiB (goal under 1024)" %
          (growth, anon_growth))
    if advances:
        print("soak: heart beats per sample: least %d, most %d; stalled samples %d" %
              (min(advances), max(advances), stalls))
    idle_samples = sum(1 for s in samples if s["idle"])
    print("soak: samples with a thread that never woke since the last one: %d" % idle_samples)
    ok = ok and growth < 1024 and stalls == 0 and idle_samples == 0
    print("soak: %s" % ("PASS" if ok else "FAIL"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
