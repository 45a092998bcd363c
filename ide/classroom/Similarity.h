#pragma once

#include "check/CheckProtocol.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <vector>

// Which works of a class are alike, by fingerprints of their token streams: the winnowing of
// Schleimer, Wilkerson and Aiken ("Winnowing: local algorithms for document fingerprinting",
// 2003). Each work's tokens, as javac's scanner reads them, are reduced to their kinds
// (every name is IDENTIFIER, every number INTLITERAL...), so renaming, re-spacing and
// recommenting change nothing; each run of kGram tokens is hashed, and of every kWindow
// consecutive hashes the least is kept. Two works that share a run of at least
// kGram + kWindow - 1 tokens are sure to share a fingerprint, and a fingerprint says nothing
// of where in the work it stands, so methods put in another order match as well.
namespace Similarity {

// 12 tokens are about one line of Java ("for ( int i = 0 ; i < n ; i ++ )" is 14): a shorter
// run matches idioms every pupil writes; with a window of 8 any common run of 19 tokens
// (a statement and a half) is found, and about one run in 4.5 is kept.
inline constexpr int kGram = 12;
inline constexpr int kWindow = 8;
// Fewer fingerprints in common than this never make a pair: about 40 tokens, three lines. A
// program of two lines (read two numbers, print their sum) is written alike by every pupil
// who solves it, and two works sharing a "System.out.println(...)" line are not one work.
inline constexpr int kLeastCommon = 8;
// The threshold a pair is shown over unless the teacher sets another, of the smaller work.
inline constexpr int kDefaultThresholdPercent = 70;

// A token kept for comparing: its kind as a number and its bytes in the work's text.
struct Token {
    std::uint32_t kind = 0;
    int start = 0, end = 0;
};

// A work ready to compare: its tokens less what every pupil shares (imports, the package
// line, an empty main), its fingerprints, and which tokens lie in the task's skeleton.
struct Work {
    std::vector<Token> tokens;
    std::vector<std::uint64_t> grams;  // the hash of the kGram tokens from each position
    std::vector<int> selected;         // positions winnowing keeps, ascending
    std::vector<std::uint64_t> prints; // their hashes less the skeleton's, sorted, once each
    std::vector<bool> inSkeleton;      // per token: inside a run the skeleton also has
};

// The positions winnowing keeps of a sequence of hashes: the least hash of every window of
// `window` consecutive ones, the rightmost of equal least ones, each position once. A
// sequence shorter than one window keeps its least.
std::vector<int> Winnow(const std::vector<std::uint64_t>& hashes, int window);

// The work from its checker tokens and its text; skeleton: the task's заготовка.java made
// ready the same way (nullptr without one), whose runs are taken out.
Work Prepare(const QList<CheckToken>& tokens, const QByteArray& text,
             const Work* skeleton = nullptr);

// A matching stretch: the same kinds of tokens in both works, as byte ranges [start, end).
struct Stretch {
    int startA = 0, endA = 0;
    int startB = 0, endB = 0;
};

// Two works and how much of their fingerprints they share.
struct Pair {
    int a = 0, b = 0;     // the works' numbers, a < b
    int common = 0;       // fingerprints both have
    double ofSmaller = 0; // common / the fingerprints of the work with fewer
    double ofBoth = 0;    // common / the fingerprints either has
};

// Every pair of works with at least kLeastCommon fingerprints in common and at least
// `floor` (0..1) of the smaller's, the most similar first; on `threads` threads at once.
std::vector<Pair> Pairs(const std::vector<Work>& works, double floor, int threads);

// The matching stretches of two works, in a's order: grown from their common fingerprints
// token by token while the kinds agree and neither side enters the skeleton, then the
// longest taken first, a token never in two stretches (as greedy string tiling does).
QList<Stretch> Stretches(const Work& a, const Work& b);

} // namespace Similarity
