#!/usr/bin/python3
"""An SMTP server on 127.0.0.1 for the mail tests (aiosmtpd).

Usage: mail_peer.py <folder> [--user U --password P] [--cert C --key K] [--mode M]
Prints "smtp 127.0.0.1:<port>" once it listens and serves until its standard input closes.
Each accepted message is written to <folder>/<n>.eml, its envelope to <n>.env (MAIL FROM on the
first line, one RCPT TO a line after it). With --cert and --key the server offers STARTTLS;
with --user and --password it offers AUTH LOGIN and PLAIN (only after STARTTLS when TLS is on)
and refuses any other account with 535. Modes: ok (default), refuse (550 to every DATA),
stall (never answers DATA), tempfail (451 to every DATA). With --refuse-rcpt A the recipient A
is refused with 550 (any other is accepted).
"""

import argparse
import asyncio
import pathlib
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Handler:
    def __init__(self, folder, mode, refused):
        self.folder = pathlib.Path(folder)
        self.mode = mode
        self.refused = refused
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address == self.refused:
            return "550 Empfaenger abgelehnt"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.mode == "refuse":
            return "550 Nachricht abgelehnt"
        if self.mode == "tempfail":
            return "451 Bitte spaeter erneut versuchen"
        if self.mode == "stall":
            await asyncio.sleep(3600)
        self.count += 1
        base = self.folder / str(self.count)
        base.with_suffix(".eml").write_bytes(envelope.original_content or envelope.content)
        base.with_suffix(".env").write_text(
            "\n".join([envelope.mail_from] + list(envelope.rcpt_tos)) + "\n")
        return "250 OK"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--mode", default="ok")
    parser.add_argument("--refuse-rcpt")
    args = parser.parse_args()

    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and
              auth_data.login.decode() == args.user and
              auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False)

    kwargs = {}
    if args.user:
        kwargs.update(authenticator=authenticator, auth_required=True,
                      auth_require_tls=tls is not None)
    else:
        kwargs.update(auth_require_tls=False)
    # The controller needs a port number up front: take one the system hands out.
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    controller = Controller(Handler(args.folder, args.mode, args.refuse_rcpt), hostname="127.0.0.1", port=port,
                            tls_context=tls, require_starttls=False, **kwargs)
    controller.start()
    print(f"smtp 127.0.0.1:{controller.port}", flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
