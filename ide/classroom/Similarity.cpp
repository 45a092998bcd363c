/*
 * Finds works with the same token structure, whatever their names and layout. Prepare() drops
 * shared boilerplate, hashes each run of kGram token kinds, and lets Winnow() choose some of the
 * hashes; those not in the skeleton become the work's prints. Pairs() counts the prints two works
 * have in common, on several threads, and sorts the result. Stretches() goes back to the tokens of
 * one pair and grows matching hashes into ranges of text. Gram i starts at token i, and prints are
 * sorted without repeats; the later steps need both.
 */
#include "classroom/Similarity.h"

#include <algorithm>
#include <set>
#include <thread>
#include <unordered_map>

namespace Similarity {

namespace {
// FNV-1a of a kind's name: the same number for the same kind on every run and every Java.
constexpr std::uint32_t kindCode(const char* name, std::size_t size) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ std::uint8_t(name[i])) * 16777619u;
    return h;
}
template <std::size_t N> constexpr std::uint32_t kind(const char (&name)[N]) {
    // N counts the literal's closing zero, which a token's own kind name does not include: "SEMI"
    // is hashed as 4 bytes on both sides.
    return kindCode(name, N - 1);
}

// The finaliser of splitmix64: the least of a window is then a fair pick of its runs.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// VOID is in the list because ownTokens() walks back over the whole start of main's header, return
// type included.
bool isMethodModifier(std::uint32_t k) {
    for (std::uint32_t m : {kind("PUBLIC"), kind("PROTECTED"), kind("PRIVATE"), kind("STATIC"),
                            kind("FINAL"), kind("SYNCHRONIZED"), kind("STRICTFP"), kind("VOID")})
        if (k == m)
            return true;
    return false;
}

// The tokens less the import and package lines and an empty main with its header: code the
// class shares without having written it.
std::vector<Token> ownTokens(const QList<CheckToken>& tokens, const QByteArray& text) {
    std::vector<Token> kept;
    kept.reserve(size_t(tokens.size()));
    // Depth of open braces among the kept tokens; import and package lines are looked for at depth
    // 0.
    int depth = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        const CheckToken& t = tokens[i];
        const std::uint32_t k = kindCode(t.kind.constData(), size_t(t.kind.size()));
        if (depth == 0 && (k == kind("IMPORT") || k == kind("PACKAGE"))) {
            // Ends on the semicolon, and the outer loop's ++i steps past it.
            while (i < tokens.size() && tokens[i].kind != "SEMI")
                ++i;
            continue;
        }
        // Identifiers share one kind, so the name has to be read from the text.
        if (k == kind("IDENTIFIER") && text.mid(t.start, t.end - t.start) == "main" &&
            i + 1 < tokens.size() && tokens[i + 1].kind == "LPAREN") {
            // Finds the parenthesis that closes the parameters; the count returns to 0 there, also
            // past nested ones.
            int j = i + 1, parens = 0;
            for (; j < tokens.size(); ++j) {
                parens += tokens[j].kind == "LPAREN";
                parens -= tokens[j].kind == "RPAREN";
                if (parens == 0)
                    break;
            }
            while (j + 1 < tokens.size() && tokens[j + 1].kind != "LBRACE" &&
                   tokens[j + 1].kind != "SEMI" && tokens[j + 1].kind != "RBRACE")
                ++j; // throws ...
            // A main with anything in its body fails this test and is kept in full.
            if (j + 2 < tokens.size() && tokens[j + 1].kind == "LBRACE" &&
                tokens[j + 2].kind == "RBRACE") {
                // The header's start is already in kept: for public static void main, this takes
                // off void, static and public, and stops at the first other token.
                while (!kept.empty() && isMethodModifier(kept.back().kind))
                    kept.pop_back();
                // Goes to the closing brace. Neither brace of the pair was counted, so depth stays
                // right.
                i = j + 2;
                continue;
            }
        }
        depth += k == kind("LBRACE");
        depth -= k == kind("RBRACE");
        kept.push_back({k, t.start, t.end});
    }
    return kept;
}

// Hashes the kinds of kGram tokens in a row, so renaming a variable changes nothing. n tokens give
// n - kGram + 1 grams; fewer than kGram give none, and the early return keeps the unsigned
// subtraction from wrapping.
std::vector<std::uint64_t> gramsOf(const std::vector<Token>& tokens) {
    std::vector<std::uint64_t> grams;
    if (tokens.size() < size_t(kGram))
        return grams;
    grams.reserve(tokens.size() - kGram + 1);
    for (size_t i = 0; i + kGram <= tokens.size(); ++i) {
        std::uint64_t h = 0;
        for (int j = 0; j < kGram; ++j)
            h = h * 0x100000001b3ull + tokens[i + j].kind;
        grams.push_back(mix(h));
    }
    return grams;
}

// Walks both lists at once, so they must be sorted and free of repeats: {2, 5, 9} and {5, 9, 11}
// have 2 in common.
int commonCount(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
    int common = 0;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] < b[j])
            ++i;
        else if (b[j] < a[i])
            ++j;
        else
            ++common, ++i, ++j;
    }
    return common;
}

// Positions and length are in tokens, not bytes.
struct Run {
    int a = 0, b = 0, length = 0;
};
} // namespace

// Keeps the position of the least hash in each window, the rightmost on a tie. For 7, 3, 3, 8 and
// a window of 3, both windows choose position 2, which is kept once. That position never moves
// back, so comparing with the last one kept is enough to avoid repeats.
std::vector<int> Winnow(const std::vector<std::uint64_t>& hashes, int window) {
    std::vector<int> kept;
    const int n = int(hashes.size());
    if (n == 0 || window < 1)
        return kept;
    // Fewer hashes than a window still make one window, so a short work gets a print.
    const int windows = std::max(1, n - window + 1);
    for (int start = 0; start < windows; ++start) {
        const int end = std::min(n, start + window);
        int least = start;
        for (int i = start + 1; i < end; ++i)
            if (hashes[size_t(i)] <= hashes[size_t(least)])
                least = i;
        if (kept.empty() || kept.back() != least)
            kept.push_back(least);
    }
    return kept;
}

Work Prepare(const QList<CheckToken>& tokens, const QByteArray& text, const Work* skeleton) {
    Work work;
    work.tokens = ownTokens(tokens, text);
    work.grams = gramsOf(work.tokens);
    work.selected = Winnow(work.grams, kWindow);
    work.inSkeleton.assign(work.tokens.size(), false);
    std::vector<std::uint64_t> shared;
    if (skeleton) {
        shared = skeleton->grams;
        std::sort(shared.begin(), shared.end());
    }
    const auto isShared = [&shared](std::uint64_t h) {
        return std::binary_search(shared.begin(), shared.end(), h);
    };
    // Goes through all the grams, not just the selected ones: Stretches() needs to know for each
    // token whether it lies in a run from the skeleton.
    for (size_t i = 0; i < work.grams.size(); ++i)
        if (isShared(work.grams[i]))
            std::fill_n(work.inSkeleton.begin() + long(i), kGram, true);
    for (int position : work.selected)
        if (!isShared(work.grams[size_t(position)]))
            work.prints.push_back(work.grams[size_t(position)]);
    // commonCount() and the binary search in Stretches() depend on this order, and without repeats
    // a line written many times counts once.
    std::sort(work.prints.begin(), work.prints.end());
    work.prints.erase(std::unique(work.prints.begin(), work.prints.end()), work.prints.end());
    return work;
}

std::vector<Pair> Pairs(const std::vector<Work>& works, double floor, int threads) {
    const int n = int(works.size());
    threads = std::clamp(threads, 1, std::max(1, n));
    std::vector<std::vector<Pair>> found(static_cast<size_t>(threads));
    // Rows dealt out in turn: the first rows have the most pairs.
    const auto compare = [&](int part) {
        // With 5 works and 2 threads, one part takes rows 0, 2 and 4 (6 pairs) and the other rows
        // 1 and 3 (4 pairs).
        for (int a = part; a < n; a += threads)
            for (int b = a + 1; b < n; ++b) {
                const auto& pa = works[size_t(a)].prints;
                const auto& pb = works[size_t(b)].prints;
                // The division below needs a print on both sides.
                if (pa.empty() || pb.empty())
                    continue;
                const int common = commonCount(pa, pb);
                const double ofSmaller = double(common) / double(std::min(pa.size(), pb.size()));
                if (common < kLeastCommon || ofSmaller < floor)
                    continue;
                // Shared prints count once in the total: 40 and 60 prints with 30 in common give
                // 0.75 of the smaller and 30 / 70, about 0.43, of both.
                const double ofBoth = double(common) / double(pa.size() + pb.size() - common);
                // A part writes to its own list, so no lock is needed.
                found[size_t(part)].push_back({a, b, common, ofSmaller, ofBoth});
            }
    };
    std::vector<std::thread> running;
    for (int part = 1; part < threads; ++part)
        running.emplace_back(compare, part);
    // The calling thread does part 0 itself, and the join must come before the lists are read.
    compare(0);
    for (std::thread& t : running)
        t.join();
    std::vector<Pair> pairs;
    for (const auto& part : found)
        pairs.insert(pairs.end(), part.begin(), part.end());
    // Ties go down to the indexes, so the order does not depend on the number of threads.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
        if (x.ofSmaller != y.ofSmaller)
            return x.ofSmaller > y.ofSmaller;
        if (x.common != y.common)
            return x.common > y.common;
        return std::pair(x.a, x.b) < std::pair(y.a, y.b);
    });
    return pairs;
}

QList<Stretch> Stretches(const Work& a, const Work& b) {
    // Where each of b's prints occurs in b, at every place and not just the selected ones.
    // Skeleton runs are absent, as prints leave them out.
    std::unordered_map<std::uint64_t, std::vector<int>> inB;
    for (size_t j = 0; j < b.grams.size(); ++j)
        if (std::binary_search(b.prints.begin(), b.prints.end(), b.grams[j]))
            inB[b.grams[j]].push_back(int(j));
    const auto same = [&](int i, int j) {
        return a.tokens[size_t(i)].kind == b.tokens[size_t(j)].kind;
    };
    const auto free = [&](int i, int j) {
        return !a.inSkeleton[size_t(i)] && !b.inSkeleton[size_t(j)];
    };
    std::set<std::pair<int, int>> seen;
    std::vector<Run> runs;
    for (int seed : a.selected) {
        const auto found = inB.find(a.grams[size_t(seed)]);
        if (found == inB.end())
            continue;
        // A run repeated many times over in b (a line written out again and again) seeds
        // only its first places: their stretches already show it.
        for (size_t n = 0; n < found->second.size() && n < 16; ++n) {
            int i = seed, j = found->second[n];
            bool equal = true;
            for (int t = 0; t < kGram && equal; ++t)
                equal = same(i + t, j + t); // a hash collision is no match
            if (!equal)
                continue;
            // Grows the match to both sides in step, stopping at a different kind, at either
            // work's edge or at a skeleton token.
            while (i > 0 && j > 0 && same(i - 1, j - 1) && free(i - 1, j - 1))
                --i, --j;
            // A seed at 12 walked back to 9 gives 3 + kGram tokens so far.
            int length = seed - i + kGram;
            while (i + length < int(a.tokens.size()) && j + length < int(b.tokens.size()) &&
                   same(i + length, j + length) && free(i + length, j + length))
                ++length;
            // Several seeds in one run walk back to the same start; it is recorded once.
            if (seen.insert({i, j}).second)
                runs.push_back({i, j, length});
        }
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& x, const Run& y) { return x.length > y.length; });
    // Longest runs choose first, and a token taken on either side is not used again, so stretches
    // do not overlap.
    std::vector<bool> takenA(a.tokens.size(), false), takenB(b.tokens.size(), false);
    std::vector<Run> tiles;
    for (const Run& run : runs) {
        // The longest part of the run that no longer stretch has taken.
        Run best{0, 0, 0};
        // In a run of 20 with tokens 6 to 8 taken, the free parts are 6 and 11 long, and the one
        // from 9 on is chosen.
        for (int t = 0; t < run.length;) {
            int u = t;
            while (u < run.length && !takenA[size_t(run.a + u)] && !takenB[size_t(run.b + u)])
                ++u;
            if (u - t > best.length)
                best = {run.a + t, run.b + t, u - t};
            t = u + 1;
        }
        // What is left of a run may be too short to count as a match.
        if (best.length < kGram)
            continue;
        std::fill_n(takenA.begin() + best.a, best.length, true);
        std::fill_n(takenB.begin() + best.b, best.length, true);
        tiles.push_back(best);
    }
    // In the order of a's text; the matching places in b may come in another order.
    std::sort(tiles.begin(), tiles.end(), [](const Run& x, const Run& y) { return x.a < y.a; });
    QList<Stretch> stretches;
    // From the first token's start to the last one's end, so spaces and comments in between are
    // covered too.
    for (const Run& tile : tiles)
        stretches << Stretch{
            a.tokens[size_t(tile.a)].start, a.tokens[size_t(tile.a + tile.length - 1)].end,
            b.tokens[size_t(tile.b)].start, b.tokens[size_t(tile.b + tile.length - 1)].end};
    return stretches;
}

} // namespace Similarity
