#pragma once
// The report-view list of the windows: columns with their captions, widths
// in twips and alignment, one line per item (its text, then its sub-items)
// with a tag, and a look per column (bold, colour) that every line takes.
// A click anywhere in the list, or a keyboard move to another line, raises
// `click` once the selection has followed.
#include <QColor>
#include <QTreeWidget>
#include <vector>

namespace platform {

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    struct Column {
        QString caption;
        int width = 0; // twips
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    explicit ListView(QWidget *parent = nullptr);

    void setColumns(const std::vector<Column> &columns);
    // How every line shows this column.
    void setColumnLook(int column, bool bold, const QColor &colour = {});

    // Adds a line at the end.
    QTreeWidgetItem *addLine(const QStringList &texts, const QVariant &tag);
    static QVariant tag(const QTreeWidgetItem *line);
    int lineCount() const { return topLevelItemCount(); }
    // The selected line; null when none.
    QTreeWidgetItem *selectedLine() const;

signals:
    void click();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    struct Look {
        bool bold = false;
        QColor colour;
    };
    std::vector<Look> looks_;
    std::vector<Qt::Alignment> alignments_;
};

} // namespace platform
