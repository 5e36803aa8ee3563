#pragma once
// The lines of a long list made when asked, from the few values each line
// follows from: the list keeps no text a line (a doctor's history of
// 200,000 appointments is a number and a name each).
#include <QString>
#include <QStringList>

namespace platform {

class LineSource {
public:
    virtual ~LineSource() = default;
    virtual int count() const = 0;
    virtual QString line(int index) const = 0;
    // A line given as its text put in at `index` (0..count()), or taken out.
    virtual void insert(int index, const QString &text) = 0;
    virtual void remove(int index) = 0;
    // Lines among which the widest is, to size the list's scroll bar.
    virtual QStringList widestCandidates() const {
        QStringList all;
        for (int i = 0; i < count(); ++i)
            all << line(i);
        return all;
    }
};

} // namespace platform
