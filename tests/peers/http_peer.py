#!/usr/bin/python3
"""An HTTP/1.0 server on 127.0.0.1 for the download tests, written on plain sockets so that the
reply's packets can be shaped.

Usage: http_peer.py <folder>
Prints "http 127.0.0.1:<port>" once it listens and serves until its standard input closes.
GET /<path> sends the file <folder>/<path> (404 when missing) in one packet with
"Content-Length: ". Prefixes shape the reply of the same file:
  /split/   the header split over several packets, "content-length:" in lower case, the body
            in small pieces
  /gzip/    the body gzip-compressed with "Content-Encoding: gzip"
  /kurz/    a Content-Length larger than the body, then the connection closes
  /still/   the header and half the body, then silence with the connection held open
Each request line is appended to <folder>/requests.log, the whole request to last_request.txt.
"""

import gzip
import os
import socket
import sys
import threading
import time


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        part = conn.recv(4096)
        if not part:
            break
        data += part
    return data


def serve(conn, folder):
    try:
        request = read_request(conn)
        with open(os.path.join(folder, "last_request.txt"), "wb") as f:
            f.write(request)
        line = request.split(b"\r\n", 1)[0].decode("latin-1")
        with open(os.path.join(folder, "requests.log"), "a") as f:
            f.write(line + "\n")
        path = line.split(" ")[1] if line.count(" ") >= 2 else "/"
        mode = ""
        for prefix in ("/split/", "/gzip/", "/kurz/", "/still/"):
            if path.startswith(prefix):
                mode = prefix.strip("/")
                path = "/" + path[len(prefix):]
        local = os.path.join(folder, path.lstrip("/"))
        if not os.path.isfile(local):
            conn.sendall(b"HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found")
            return
        with open(local, "rb") as f:
            body = f.read()
        head = b"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n"
        if mode == "gzip":
            body = gzip.compress(body)
            head += b"Content-Encoding: gzip\r\n"
        if mode == "split":
            head += b"content-length: %d\r\n\r\n" % len(body)
            for i in range(0, len(head), 7):
                conn.sendall(head[i:i + 7])
                time.sleep(0.01)
            for i in range(0, len(body), 5):
                conn.sendall(body[i:i + 5])
                time.sleep(0.001)
            return
        if mode == "kurz":
            conn.sendall(head + b"Content-Length: %d\r\n\r\n" % (len(body) + 100) + body)
            return
        if mode == "still":
            conn.sendall(head + b"Content-Length: %d\r\n\r\n" % len(body) + body[:len(body) // 2])
            time.sleep(3600)
            return
        conn.sendall(head + b"Content-Length: %d\r\n\r\n" % len(body) + body)
    finally:
        conn.close()


def main():
    folder = sys.argv[1]
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    print("http 127.0.0.1:%d" % server.getsockname()[1], flush=True)

    def accept():
        while True:
            conn, _ = server.accept()
            threading.Thread(target=serve, args=(conn, folder), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    sys.stdin.read()


if __name__ == "__main__":
    main()
