#pragma once
// What a connection tells the data controls attached to it. The connection
// knows them by this alone, so that it stands below them.

namespace common::db {

class AttachedControl {
public:
    // The connection is about to close: the control writes what it holds
    // and lets its rows go.
    virtual void connectionClosing() = 0;
    // The outermost transaction was kept, or a transaction or one of its
    // savepoints was rolled back.
    virtual void transactionEnded(bool committed) = 0;

protected:
    ~AttachedControl() = default;
};

} // namespace common::db
