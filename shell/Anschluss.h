// Named connections between the subsystems.
//
// A subsystem that needs something from another one declares an
// `Anschluss<Signatur>` with a stable name ("Bahn.SpurEin"); the program
// fills it in one place (app/Verdrahtung.cpp, TorvexVerdrahten()).
//
//   Anschluss<void(int spur)> SpurEin{"Bahn.SpurEin"};
//   SpurEin = [](int spur) { ... };      // fill
//   SpurEin(3);                          // call
//   if (SpurEin) ...                     // filled?
//
// Calling a connection nobody filled is a wiring fault and is never silent:
// the first such call per name writes "Anschluss.<name>" to "Fehler.txt" and
// a warning to the console; the call then returns a default value (a
// default-constructed result, or the one given to `oder`).
//
// A connection marked `Anschluss::optional` may stay empty by design (the
// subsystem has a defined behaviour without it); calling it while empty is
// silent.
//
// Every connection registers itself while it lives; `anschluss::alle()`
// lists them (the wiring test walks that list).
#pragma once

#include <QString>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class AnschlussBasis {
public:
    enum Art { pflicht, optional };

    const QString &name() const { return m_name; }
    bool istOptional() const { return m_art == optional; }
    virtual bool gefüllt() const = 0;

protected:
    AnschlussBasis(const char *name, Art art);
    AnschlussBasis(const AnschlussBasis &andere);
    AnschlussBasis &operator=(const AnschlussBasis &) { return *this; } // the name stays
    virtual ~AnschlussBasis();
    // A call found the connection empty: reported once per name unless optional.
    void leerGerufen() const;

private:
    QString m_name;
    Art m_art;
};

namespace anschluss {
// Every connection alive now, in order of construction.
const std::vector<const AnschlussBasis *> &alle();
// Names already reported as called while empty (tests may clear it).
void meldungenZurücksetzen();
} // namespace anschluss

template <class Sig> class Anschluss;

template <class R, class... A> class Anschluss<R(A...)> : public AnschlussBasis {
public:
    using Funktion = std::function<R(A...)>;

    explicit Anschluss(const char *name, Art art = pflicht) : AnschlussBasis(name, art) {}
    Anschluss(const Anschluss &) = default;
    // Assigning a whole hook struct copies the functions; names stay.
    Anschluss &operator=(const Anschluss &andere)
    {
        m_f = andere.m_f;
        return *this;
    }
    ~Anschluss() override = default;

    template <class F, class = std::enable_if_t<std::is_constructible_v<Funktion, F &&> &&
                                                !std::is_same_v<std::decay_t<F>, Anschluss>>>
    Anschluss &operator=(F &&f)
    {
        m_f = Funktion(std::forward<F>(f));
        return *this;
    }
    Anschluss &operator=(std::nullptr_t)
    {
        m_f = nullptr;
        return *this;
    }

    explicit operator bool() const { return bool(m_f); }
    bool gefüllt() const override { return bool(m_f); }

    // Calls the connection; empty: reported (unless optional), default result.
    R operator()(A... a) const
    {
        if (m_f)
            return m_f(std::forward<A>(a)...);
        leerGerufen();
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
    // Like the call, with the given result when the connection is empty.
    template <class S> R oder(S &&standard, A... a) const
    {
        if (m_f)
            return m_f(std::forward<A>(a)...);
        leerGerufen();
        return R(std::forward<S>(standard));
    }

private:
    Funktion m_f;
};
