"""SMTP sink for the tests: accepts mail on 127.0.0.1 and keeps each message as it arrived.

    /usr/bin/python3 smtpsink.py PORT FOLDER

Each accepted message becomes FOLDER/<n>.eml (the bytes the client sent) and FOLDER/<n>.rcpt (the
envelope recipients, one a line). A recipient whose local part begins with "refuse" is refused with 550,
as a relay refuses an unknown address.
"""
import os
import sys

from aiosmtpd.controller import Controller


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refuse"):
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".tmp", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".rcpt", "w") as f:
            f.write("\n".join(envelope.rcpt_tos) + "\n")
        os.rename(base + ".tmp", base + ".eml")  # a reader never sees half a message
        return "250 Message accepted"


def main():
    port, folder = int(sys.argv[1]), sys.argv[2]
    controller = Controller(Sink(folder), hostname="127.0.0.1", port=port, decode_data=False)
    controller.start()
    print("ready", flush=True)
    try:
        sys.stdin.read()  # the fixture closes our input to stop us
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
