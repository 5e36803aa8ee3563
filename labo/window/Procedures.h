#pragma once
// The main window's public procedures, called across concerns. Each is a
// typed hook: the concern that owns it registers its handler
// (w.procedures.Affiche_Agenda.on(...)), and the window calls it with its
// arguments (w.Labo_Par_Produit(produit)). A call with nobody registered is
// loud (platform::reportUnregisteredCall).
#include "platform/services/HandlerRegistry.h"

#include <QString>
#include <functional>
#include <utility>

namespace labo {

template <typename... Args>
class Procedure {
public:
    using Handler = std::function<void(Args...)>;

    explicit Procedure(const char *name) : name_(name) {}
    Procedure(const Procedure &) = delete;
    Procedure &operator=(const Procedure &) = delete;

    // A later registration replaces the former one.
    void on(Handler handler) { handler_ = std::move(handler); }
    bool registered() const { return bool(handler_); }
    // The handler registered, empty when none is.
    const Handler &handler() const { return handler_; }
    void clear() { handler_ = nullptr; }
    const char *name() const { return name_; }

    void operator()(Args... args) const {
        if (!handler_) {
            platform::reportUnregisteredCall(QStringLiteral("procedure"), QString::fromLatin1(name_));
            return;
        }
        // A copy: the handler may register or replace handlers while it runs.
        const Handler handler = handler_;
        handler(std::forward<Args>(args)...);
    }

private:
    const char *name_;
    Handler handler_;
};

// Each procedure with the types of its arguments.
#define LABO_PROCEDURES(X)                                                                                     \
    X(Affiche_Agenda)                          /* the month agenda */                                         \
    X(Affiche_Dates_RV)                        /* the laboratory's appointments */                            \
    X(Affiche_RV_Jour_et_Historique)           /* today's appointments and the history */                     \
    X(AfficheProduits)                         /* the laboratory's products */                                \
    X(CompteRV_annuel)                         /* the yearly count against the allowance */                   \
    X(Labo_Par_Produit, const QString &)       /* laboratories presenting a product (the product) */          \
    X(Existe_Etude)                            /* the study flag against the studies */

struct Procedures {
#define LABO_PROCEDURE_MEMBER(Name, ...) Procedure<__VA_ARGS__> Name{#Name};
    LABO_PROCEDURES(LABO_PROCEDURE_MEMBER)
#undef LABO_PROCEDURE_MEMBER

    // Runs `f` on every procedure, in the list's order.
    template <typename F> void forEach(F &&f) { visit(*this, f); }
    template <typename F> void forEach(F &&f) const { visit(*this, f); }
    void clear() {
        forEach([](auto &p) { p.clear(); });
    }

private:
    template <typename Self, typename F> static void visit(Self &self, F &f) {
#define LABO_PROCEDURE_VISIT(Name, ...) f(self.Name);
        LABO_PROCEDURES(LABO_PROCEDURE_VISIT)
#undef LABO_PROCEDURE_VISIT
    }
};

} // namespace labo
