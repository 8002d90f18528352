/*
 * Maps the colour dialog's target fields to the colour settings of frmA and supplies the dialog's
 * palette and factory colours.
 */
#include "shell/Farbwahl.h"

#include "shell/Einstellungen.h"

namespace Farbwahl {
const std::array<int32_t, 20> &palette()
{
    // Twenty entries, one per palette box 0..19, in box order.
    static const std::array<int32_t, 20> p = {0xE0E0E0, 0x8080FF, 0x80C0FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8080,
                                              0xFF80FF, 0xC0C0C0, 0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                              0xFF0000, 0xFF00FF, 0xFFFFFF, 0x000000, 0x000080, 0x004080};
    return p;
}

int32_t *ziel(const QString &feld)
{
    // Each n from 1 to 8 is tried against both lane field names, so txtHiGruSpur_3 resolves to
    // lane 3's background and txtSchriftSpur_3 to its text colour.
    for (int n = 1; n <= 8; ++n) {
        if (feld == QStringLiteral("txtHiGruSpur_%1").arg(n))
            return &frmA.parFarbeHiGruSpur(n);
        if (feld == QStringLiteral("txtSchriftSpur_%1").arg(n))
            return &frmA.parFarbeVoGruSpur(n);
    }
    if (feld == QLatin1String("txtHiGruBahndaten"))
        return &frmA.parFarbeHiGruRennfBahndaten;
    if (feld == QLatin1String("txtVoGruBahndaten"))
        return &frmA.parFarbeVoGruRennfBahndaten;
    if (feld == QLatin1String("txtHiGruZeitanzeige"))
        return &frmA.parFarbeHiGruRennfZeit;
    if (feld == QLatin1String("txtVoGruZeitanzeige"))
        return &frmA.parFarbeVoGruRennfZeit;
    if (feld == QLatin1String("txtHiGruRennfenster"))
        return &frmA.parFarbeHiGruRennfenster;
    if (feld == QLatin1String("txtHiGruErster"))
        return &frmA.parFarbeHiGruErster;
    return nullptr;
}

void Grundeinstellung()
{
    // Factory backgrounds for lanes 1..8 in order; every lane's text colour is reset to 0, and
    // parFarbeHiGruAnfSeite is left as it is.
    const int32_t hintergrund[8] = {255, 16777215, 65280, 33023, 16711680, 65535, 16512, 16711935};
    for (int n = 1; n <= 8; ++n) {
        frmA.parFarbeHiGruSpur(n) = hintergrund[n - 1];
        frmA.parFarbeVoGruSpur(n) = 0;
    }
    frmA.parFarbeHiGruRennfenster = 12632256;
    frmA.parFarbeHiGruRennfZeit = 16777215;
    frmA.parFarbeVoGruRennfZeit = 0;
    frmA.parFarbeHiGruRennfBahndaten = 16711680;
    frmA.parFarbeVoGruRennfBahndaten = 0;
    frmA.parFarbeHiGruErster = 65535;
}
} // namespace Farbwahl
