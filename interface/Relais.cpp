/*
 * Sends the wanted relay and lamp state from Fahrstrom() as differences only. The arrays hold the
 * last value sent, indexed from 1 (index 0 unused), and nullopt means unknown. An unknown entry
 * differs from both true and false, so after gesendetVergessen every relay and lamp is sent again.
 */
#include "interface/Relais.h"

#include "shell/Fahrstrom.h"

bool Relaisbuchhaltung::spurenSenden(int relaisAnzahl, bool batterieUmschaltung)
{
    bool gesendet = false;
    auto relais = [&](int i) {
        const bool w = Fahrstrom().spur[size_t(i)];
        // The sent value is recorded only when senden returns true. A refused write, for example
        // before the interface has answered, is retried on the next call. Example: lane 3 wanted
        // on gives "B31;".
        if (m_spurGesendet[size_t(i)] != w && senden
            && senden(QStringLiteral("B%1%2;").arg(i).arg(w ? 1 : 0))) {
            m_spurGesendet[size_t(i)] = w;
            gesendet = true;
        }
    };
    for (int i = 1; i <= relaisAnzahl; ++i)
        relais(i);
    // Relay 8 carries the battery changeover and is handled only when the lane relays stop short
    // of it.
    if (batterieUmschaltung && relaisAnzahl < 8)
        relais(8);
    return gesendet;
}

bool Relaisbuchhaltung::ampelnSenden()
{
    bool gesendet = false;
    for (int i = 1; i <= 5; ++i) {
        const bool w = Fahrstrom().ampel[size_t(i)];
        if (m_ampelGesendet[size_t(i)] != w && senden
            && senden(QStringLiteral("A%1%2;").arg(i).arg(w ? 1 : 0))) {
            m_ampelGesendet[size_t(i)] = w;
            gesendet = true;
        }
    }
    return gesendet;
}

void Relaisbuchhaltung::gesendetVergessen()
{
    m_spurGesendet.fill(std::nullopt);
    m_ampelGesendet.fill(std::nullopt);
}

void Relaisbuchhaltung::batterieErneuern(bool verbunden, bool zweiteBatterie)
{
    // Relay 8 is wanted off. The record is marked as sent-off only while connected, and it is
    // updated to on only when "B81;" is actually written.
    Fahrstrom().spur[8] = false;
    if (verbunden)
        m_spurGesendet[8] = false;
    if (zweiteBatterie) {
        Fahrstrom().spur[8] = true;
        if (senden && senden(QStringLiteral("B81;")))
            m_spurGesendet[8] = true;
    }
}
