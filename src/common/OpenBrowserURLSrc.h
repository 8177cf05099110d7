#pragma once
// Opens a web address in the user's browser.

#include <QString>

// Hands the trimmed address to the desktop's URL handler (the user's default browser or mail program);
// nothing is ever run through a shell. Web (http, https) and mail (mailto) addresses only; an address
// without a scheme ("www.example.org/page") is taken as http. Anything else is refused with a message.
// 1 when the handler took the address, 0 when it was refused or no handler is set up.
int open_url(const QString& url);
