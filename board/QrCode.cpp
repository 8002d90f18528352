/*
 * Encodes the text as UTF-8 bytes at level M into a QrMuster, copying the low bit of each module;
 * an encoding failure returns an empty pattern.
 */
#include "board/QrCode.h"

#include <qrencode.h>

QrMuster QrCodeAus(const QString &text)
{
    QrMuster m;
    const QByteArray utf8 = text.toUtf8();
    QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        return m;
    m.seite = code->width;
    m.punkte.resize(size_t(code->width) * size_t(code->width));
    for (size_t i = 0; i < m.punkte.size(); ++i)
        m.punkte[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return m;
}
