#pragma once

#include <QList>

// The edits made to a text since it was sent to be checked, so that an answer that comes
// late still lands where its findings now are: a byte position of the checked text is
// carried through every insertion and removal made since, in order.
class EditTrail {
public:
    void inserted(long position, long length) { m_edits.push_back({position, length}); }
    void removed(long position, long length) { m_edits.push_back({position, -length}); }
    void clear() { m_edits.clear(); }
    bool isEmpty() const { return m_edits.isEmpty(); }

    // Where position of the checked text is now. Text inserted at the position pushes it
    // along; a position inside removed text goes to where the removal began and sets
    // *removed (which is left as it is otherwise).
    long map(long position, bool* removed = nullptr) const;

private:
    struct Edit {
        long position;
        long length; // negative for a removal
    };
    QList<Edit> m_edits;
};
