/*
 * Checks that a trail fed insertions and removals in the order they happened maps a place of the
 * old text to where it is now, and tells whether the text at that place was removed. One table
 * drives the test: each case gets a fresh trail, and after clear() the same place must map to
 * itself.
 */
#include "check/EditTrail.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Edit {
    long position;
    long length; // negative: removed
};

TEST(EditTrailTest, CarriesAPlaceOfTheCheckedTextThroughTheEditsMadeSince) {
    const struct Case {
        const char* what;
        std::vector<Edit> edits;
        long position;
        long now;
        // True when a removed range covers the place itself: five from 38 take in 40, ten from 30
        // stop at 39 and only pull it back.
        bool removed;
    } cases[] = {
        {"no edit", {}, 40, 40, false},
        {"a line typed above", {{10, 5}}, 40, 45, false},
        {"typed right before it pushes it along", {{40, 1}}, 40, 41, false},
        {"typed after it", {{41, 3}}, 40, 40, false},
        {"a line removed above", {{10, -6}}, 40, 34, false},
        {"removed right after it", {{40 + 1, -4}}, 40, 40, false},
        {"removed up to it", {{30, -10}}, 40, 30, false},
        {"its own text removed", {{38, -5}}, 40, 38, true},
        {"removal starting at it", {{40, -1}}, 40, 40, true},
        // Edits apply in order: the second counts in the text the first left.
        {"inserted, then removed before it", {{0, 8}, {2, -4}}, 40, 44, false},
        {"removed, then the same put back", {{20, -5}, {20, 5}}, 40, 40, false},
        {"a removal that swallows it, then typing there", {{35, -10}, {35, 2}}, 40, 37, true},
    };
    for (const Case& c : cases) {
        EditTrail trail;
        for (const Edit& e : c.edits) {
            if (e.length >= 0)
                trail.inserted(e.position, e.length);
            else
                trail.removed(e.position, -e.length);
        }
        bool removed = false;
        // In the last case 40 falls to 35 and typing pushes it to 37, yet the flag stays true.
        EXPECT_EQ(trail.map(c.position, &removed), c.now) << c.what;
        EXPECT_EQ(removed, c.removed) << c.what;
        EXPECT_EQ(trail.isEmpty(), c.edits.empty()) << c.what;
        trail.clear();
        EXPECT_EQ(trail.map(c.position), c.position) << c.what;
    }
}

} // namespace
