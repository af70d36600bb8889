#!/usr/bin/python3
"""A loopback SMTP server for the mail tests (Debian's python3-aiosmtpd).

Prints "PORT n" once it listens on 127.0.0.1, then stores every message it accepts in
--out as N.eml (the DATA content as received, dot-unstuffed) and N.env (MAIL FROM and the
RCPT TO addresses, one a line). Runs until its standard input closes.

--cert/--key: offer STARTTLS with this certificate and require it before MAIL.
--user/--password: require AUTH (PLAIN or LOGIN) with these credentials.
--reject RCPT: answer "550 No such user here" to RCPT TO of this address.
"""
import argparse
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Store:
    def __init__(self, out, reject):
        self.out = out
        self.reject = reject
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.reject and address == self.reject:
            return "550 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.out, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".env", "w") as f:
            f.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        return "250 Message accepted for delivery"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--reject")
    args = parser.parse_args()

    options = {}
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        options.update(tls_context=context, require_starttls=True)
    if args.user:
        def authenticate(server, session, envelope, mechanism, auth_data):
            ok = (auth_data.login.decode() == args.user
                  and auth_data.password.decode() == args.password)
            return AuthResult(success=ok, handled=False)
        options.update(authenticator=authenticate, auth_required=True,
                       auth_require_tls=bool(args.cert))

    port = free_port()
    controller = Controller(Store(args.out, args.reject), hostname="127.0.0.1", port=port,
                            **options)
    controller.start()
    print("PORT", port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
