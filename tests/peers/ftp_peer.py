#!/usr/bin/python3
"""An FTP server on 127.0.0.1 for the upload tests (pyftpdlib).

Usage: ftp_peer.py <folder> --user U --password P [--readonly] [--cert C --key K]
Prints "ftp 127.0.0.1:<port>" once it listens and serves <folder> as the user's home until its
standard input closes. --readonly refuses every store (550); with --cert and --key the server
offers AUTH TLS. Active and passive mode are both served.
"""

import argparse
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--readonly", action="store_true")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.folder,
                        perm="elr" if args.readonly else "elradfmw")
    handler = FTPHandler
    if args.cert:
        from pyftpdlib.handlers import TLS_FTPHandler
        handler = TLS_FTPHandler
        handler.certfile = args.cert
        handler.keyfile = args.key
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print(f"ftp 127.0.0.1:{server.address[1]}", flush=True)
    thread = threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.2},
                              daemon=True)
    thread.start()
    sys.stdin.read()
    server.close_all()


if __name__ == "__main__":
    main()
