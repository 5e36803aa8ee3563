#pragma once
// The grid of the windows: rows and columns of cells without headers, each
// column with its own alignment.
#include <QTableWidget>
#include <vector>

namespace platform {

class Grid : public QTableWidget {
    Q_OBJECT
public:
    Grid(int rows, int cols, QWidget *parent = nullptr);
    void setColAlignment(int col, Qt::Alignment a);
    Qt::Alignment colAlignment(int col) const;

private:
    std::vector<Qt::Alignment> align_;
};

} // namespace platform
