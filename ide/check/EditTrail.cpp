/*
 * Replays the recorded edits oldest first, since each position is relative to the text its
 * predecessors left.
 */
#include "check/EditTrail.h"

long EditTrail::map(long position, bool* removed) const {
    for (const Edit& edit : m_edits) {
        if (edit.length >= 0) {
            // After removing 3 bytes at 5, position 8 becomes 5, while 5 to 7 collapse to 5 and
            // count as removed.
            if (position >= edit.position)
                position += edit.length;
        } else if (position >= edit.position - edit.length) {
            position += edit.length;
        } else if (position >= edit.position) {
            position = edit.position;
            if (removed)
                *removed = true;
        }
    }
    return position;
}
