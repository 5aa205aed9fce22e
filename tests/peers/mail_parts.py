#!/usr/bin/python3
"""Takes a stored mail apart with Python's own e-mail parser, as an oracle for the mail tests.

Usage: mail_parts.py <message file> <folder>
Writes <folder>/kopf.txt (the decoded Subject, From, To, Cc and Reply-To, "Name: value" a line,
UTF-8), <folder>/text.txt (the decoded body text) and every attachment under its file name.
"""

import email
import email.policy
import pathlib
import sys


def main():
    message = email.message_from_bytes(pathlib.Path(sys.argv[1]).read_bytes(),
                                       policy=email.policy.default)
    folder = pathlib.Path(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    lines = [f"{name}: {message[name]}" for name in ("Subject", "From", "To", "Cc", "Reply-To")
             if message[name] is not None]
    (folder / "kopf.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")
    body = message.get_body(preferencelist=("plain", "html"))
    (folder / "text.txt").write_text(body.get_content() if body else "", encoding="utf-8")
    for part in message.iter_attachments():
        (folder / part.get_filename()).write_bytes(part.get_payload(decode=True))


if __name__ == "__main__":
    main()
