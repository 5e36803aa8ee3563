#pragma once
// The menu's "Rechercher un laboratoire d'après le nom du VM" (keyNom): the
// search window, beside the main window; opened again while it is open, it
// comes to the front as it is.
#include <QObject>
#include <QPointer>

namespace labo {

class FrmLabo;
class FrmVM;
class LaboratoriesController;

class SearchController : public QObject {
    Q_OBJECT
public:
    SearchController(FrmLabo &w, LaboratoriesController &laboratories);
    ~SearchController() override;

    void showSearch();
    FrmVM *searchWindow() const; // while it is open

private:
    FrmLabo &w_;
    LaboratoriesController &laboratories_;
    QPointer<FrmVM> search_;
};

} // namespace labo
