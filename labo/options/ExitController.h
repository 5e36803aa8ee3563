#pragma once
// The end of the main program: the closing procedure of the main window
// (the question, what the card holds and the study flag stored, the
// connections closed, the backup, every other window closed), the end of
// the session, and the database path change, which ends the program so that
// the next start asks for the database again.
#include "labo/window/FrmLabo.h"

#include <QObject>

namespace labo {

class ExitController : public QObject {
    Q_OBJECT
public:
    // Becomes the window's closing procedure and registers keyChangerChemin.
    explicit ExitController(FrmLabo &w);

    bool Form_QueryUnload(FrmLabo::CloseReason reason);
    void Changer_Chemin_Base(); // keyChangerChemin

    // Log-out, shutdown or a termination signal: every window closes and the
    // exit runs without its question; nothing waits for the user. The
    // program then ends its event loops.
    void endSession();

private:
    // False when the user keeps the program open on edits it could not write.
    bool storeAndBackUp(bool quietly);
    // Writes what the card and the product's comment hold while the program
    // can still stay open; on failure, says so and asks whether to quit
    // without them (false: stay). Quietly, it logs and quits.
    bool saveEdits(bool quietly);
    void closeOtherWindows();

    FrmLabo &w_;
    bool ending_ = false; // the session is ending
    bool closed_ = false; // the closing procedure has let the window go
};

} // namespace labo
