// Relay and lamp bookkeeping of the track interface.
//
// The wanted state is the one record Fahrstrom() (shell/Fahrstrom.h); this
// class remembers what was last sent to the interface and sends only the
// differences ("B" n "1;"/"B" n "0;", "A" n "1;"/"A" n "0;").
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

class Relaisbuchhaltung {
public:
    // Writes one command to the interface; true when written.
    std::function<bool(const QString &befehl)> senden;

    // Sends lane relays 1..relaisAnzahl whose wanted state differs from the
    // last sent one, relay 8 as well with the battery changeover.  True
    // when anything was sent.
    bool spurenSenden(int relaisAnzahl, bool batterieUmschaltung);
    bool ampelnSenden();
    // What the interface holds is unknown (a new connection, "RESET;").
    void gesendetVergessen();
    // Relay 8 taken as off (and, when connected, as sent off); with the
    // second battery "B81;" is sent and relay 8 wanted on.
    void batterieErneuern(bool verbunden, bool zweiteBatterie);

private:
    std::array<std::optional<bool>, 9> m_spurGesendet{};
    std::array<std::optional<bool>, 6> m_ampelGesendet{};
};
