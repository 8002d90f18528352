// QR codes (libqrencode) for the address of the board.
#pragma once

#include <QString>
#include <vector>

// A QR code as plain data: `seite` x `seite` modules, row by row, true = dark.
struct QrMuster {
    int seite = 0;
    std::vector<bool> punkte;
    bool dunkel(int x, int y) const { return punkte.at(size_t(y) * size_t(seite) + size_t(x)); }
};

// The QR code of a text, error correction level M; empty when the text
// cannot be encoded.
QrMuster QrCodeAus(const QString &text);
