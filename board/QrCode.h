// QR codes (libqrencode) for the address of the board.
#pragma once

#include "shell/ShellAnbindung.h"

// The QR code of a text, error correction level M; empty when the text
// cannot be encoded.
QrMuster QrCodeAus(const QString &text);
