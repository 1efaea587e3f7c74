#!/usr/bin/env python3
"""Sends the lines of an NMEA file over TCP to a device slot set as
"TCPServer" on PORT, one line every INTERVAL seconds (default 0.2), looping
when --loop is given.

    python3 tools/zevaro_nmea_feed.py FILE PORT [INTERVAL] [--loop]
"""
import socket
import sys
import time


def main():
    args = [a for a in sys.argv[1:] if a != "--loop"]
    loop = "--loop" in sys.argv
    if len(args) < 2:
        sys.exit(__doc__)
    path, port = args[0], int(args[1])
    interval = float(args[2]) if len(args) > 2 else 0.2
    with open(path, "rb") as f:
        lines = [l.rstrip(b"\r\n") + b"\r\n" for l in f if l.strip()]
    for attempt in range(100):
        try:
            sock = socket.create_connection(("127.0.0.1", port), timeout=5)
            break
        except OSError:
            time.sleep(0.1)
    else:
        sys.exit("cannot connect to port %d" % port)
    with sock:
        while True:
            for line in lines:
                sock.sendall(line)
                time.sleep(interval)
            if not loop:
                break


if __name__ == "__main__":
    main()
