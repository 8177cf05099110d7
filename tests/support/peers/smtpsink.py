"""SMTP sink for the tests: accepts mail on 127.0.0.1 and keeps each message as it arrived.

    /usr/bin/python3 smtpsink.py PORT FOLDER

Each accepted message becomes FOLDER/<n>.eml (the bytes the client sent), FOLDER/<n>.rcpt (the
envelope recipients, one a line) and FOLDER/<n>.from (the From header's display name and address, one a
line, as Python's e-mail parser reads them, the way a mail reader shows them).

It refuses what a test chooses, with the answers a relay gives:
- a sender whose local part begins with "refuse": 553 to MAIL FROM;
- a recipient whose local part begins with "refuse": 550 to RCPT TO, as for an unknown address;
- a recipient whose local part begins with "busy": 421 to RCPT TO, as a relay that stops taking mail;
- a message whose Subject begins with "refuse": 554 after its data, as a content filter does.
"""
import email
import email.policy
import os
import sys

from aiosmtpd.controller import Controller


def chosen(address):
    return address.lower().startswith("refuse")


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if chosen(address):
            return "553 5.7.1 <%s>: Sender address rejected: not owned by user" % address
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if chosen(address):
            return "550 5.1.1 <%s>: Recipient address rejected: No such user here" % address
        if address.lower().startswith("busy"):
            return "421 4.3.2 Service not available, closing transmission channel"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        if chosen(str(message["Subject"] or "")):
            return "554 5.7.1 Message refused by content policy"
        sender = message["From"].addresses[0] if message["From"] and message["From"].addresses else None
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".tmp", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".rcpt", "w") as f:
            f.write("\n".join(envelope.rcpt_tos) + "\n")
        with open(base + ".from", "w", encoding="utf-8") as f:
            f.write("%s\n%s\n" % (sender.display_name, sender.username + "@" + sender.domain) if sender else "\n\n")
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
