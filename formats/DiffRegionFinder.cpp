/*
 * Compares two RGBA pictures into a padded byte mask, then uses a union-find (Labels) to gather
 * connected runs of counted pixels into bounding rectangles. find fills the mask row by row and
 * scans each differing row for runs. It links each run to the touching runs of the row above and
 * folds the runs into Regions by their label roots. The Regions then pass through mergeClose, the
 * minArea filter and a final sort. The run pass and each mergeClose pass use their own fresh
 * Labels.
 */
#include "formats/DiffRegionFinder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

// Marks the differing pixels of one row (1 or 0 per pixel); returns whether any differs.
bool markRow(const uint8_t* a, const uint8_t* b, int width, int threshold, uint8_t* mask) {
    // The largest of the four channel differences decides. For example, a = (10,200,30,255) and b
    // = (60,190,30,255) give d = 50, which differs at the default threshold of 40.
    uint8_t any = 0;
    for (int x = 0; x < width; ++x) {
        const int i = x * 4;
        int d = std::abs(a[i] - b[i]);
        d = std::max(d, std::abs(a[i + 1] - b[i + 1]));
        d = std::max(d, std::abs(a[i + 2] - b[i + 2]));
        d = std::max(d, std::abs(a[i + 3] - b[i + 3]));
        const uint8_t differs = d > threshold ? 1 : 0;
        mask[x] = differs;
        any |= differs;
    }
    return any != 0;
}

// A horizontal stretch of counted pixels in row y. Its label is -1 until it is joined to a run
// above or given a fresh label.
struct Run {
    int y;
    int x0;
    int x1;  // one past the end
    int label;
};

// A union-find over dense indices: add appends an entry that is its own parent and returns that
// entry's index.
class Labels {
  public:
    int add() {
        mParent.push_back(static_cast<int>(mParent.size()));
        return mParent.back();
    }
    int root(int i) {
        while (mParent[i] != i) {
            // Path halving points each visited entry at its grandparent, which shortens later
            // lookups.
            mParent[i] = mParent[mParent[i]];
            i = mParent[i];
        }
        return i;
    }
    bool join(int a, int b) {
        a = root(a);
        b = root(b);
        if (a == b) {
            return false;
        }
        // The smaller root always becomes the parent, so every set's root is its lowest index.
        // join returns false when both were already in one set.
        mParent[std::max(a, b)] = std::min(a, b);
        return true;
    }
    std::size_t size() const { return mParent.size(); }

  private:
    std::vector<int> mParent;
};

using Region = DiffRegionFinder::Region;

// Gives the bounding box of both rectangles and adds their pixel counts. For example, (0,0,4,2)
// and (6,1,3,3) give (0,0,9,4).
Region joined(const Region& r, const Region& s) {
    const int x0 = std::min(r.x, s.x);
    const int y0 = std::min(r.y, s.y);
    const int x1 = std::max(r.x + r.w, s.x + s.w);
    const int y1 = std::max(r.y + r.h, s.y + s.h);
    return Region{x0, y0, x1 - x0, y1 - y0, r.pixels + s.pixels};
}

// Joins regions fewer than distance pixels apart until none are; a sweep along x keeps this
// near linear for regions spread over the picture.
std::vector<Region> mergeClose(std::vector<Region> regions, int distance) {
    bool changed = true;
    while (changed && regions.size() > 1) {
        changed = false;
        // Sorting by x lets the inner loop break at the first region that starts distance or more
        // past r's right edge, because every later region starts further right.
        std::sort(regions.begin(), regions.end(),
                  [](const Region& r, const Region& s) { return r.x < s.x; });
        Labels labels;
        for (std::size_t i = 0; i < regions.size(); ++i) {
            labels.add();
        }
        for (std::size_t i = 0; i < regions.size(); ++i) {
            const Region& r = regions[i];
            for (std::size_t j = i + 1; j < regions.size(); ++j) {
                const Region& s = regions[j];
                if (s.x - (r.x + r.w) >= distance) {
                    break;
                }
                // gapY is negative when the rectangles overlap vertically. For example, r spanning
                // y 0 to 10 and s spanning y 15 to 20 give gapY = 5.
                const int gapY = std::max(s.y - (r.y + r.h), r.y - (s.y + s.h));
                if (gapY < distance && labels.join(static_cast<int>(i), static_cast<int>(j))) {
                    changed = true;
                }
            }
        }
        // A merged rectangle can come within distance of others, so passes repeat until one pass
        // joins nothing.
        if (!changed) {
            break;
        }
        std::vector<Region> merged;
        // slot maps each root to its index in merged. The first region with a given root starts
        // that entry, and later regions with the same root are folded into it.
        std::vector<int> slot(regions.size(), -1);
        for (std::size_t i = 0; i < regions.size(); ++i) {
            const int root = labels.root(static_cast<int>(i));
            if (slot[root] < 0) {
                slot[root] = static_cast<int>(merged.size());
                merged.push_back(regions[i]);
            } else {
                merged[slot[root]] = joined(merged[slot[root]], regions[i]);
            }
        }
        regions.swap(merged);
    }
    return regions;
}

}  // namespace

std::vector<Region> DiffRegionFinder::find(const RgbaImage& a, const RgbaImage& b,
                                           const Options& options) {
    const int w = a.width();
    const int h = a.height();
    // Pictures of different sizes, or an empty first picture, give no regions.
    if (w != b.width() || h != b.height() || a.empty()) {
        return {};
    }
    // Row masks with a zero pixel on each side, and an empty row above and below.
    const std::size_t stride = static_cast<std::size_t>(w) + 2;
    // The one-pixel zero border lets the neighbour sums below read x-1, x+1, y-1 and y+1 without
    // bounds checks.
    std::vector<uint8_t> mask(stride * (static_cast<std::size_t>(h) + 2), 0);
    std::vector<uint8_t> rowDiffers(static_cast<std::size_t>(h) + 2, 0);
    // A negative threshold acts as 0, so any channel change counts as differing.
    const int threshold = std::max(0, options.threshold);
    for (int y = 0; y < h; ++y) {
        rowDiffers[y + 1] =
            markRow(a.row(y), b.row(y), w, threshold, &mask[(y + 1) * stride + 1]) ? 1 : 0;
    }

    // Runs of counted pixels, row by row, joined to the touching runs of the row above.
    Labels labels;
    std::vector<Run> runs;
    std::size_t previousBegin = 0;
    std::size_t previousEnd = 0;
    for (int y = 0; y < h; ++y) {
        const std::size_t rowBegin = runs.size();
        if (rowDiffers[y + 1] != 0) {
            const uint8_t* above = &mask[y * stride + 1];
            const uint8_t* here = above + stride;
            const uint8_t* below = here + stride;
            // A neighbour row with no differing pixel holds only zeros, so it is left out of the
            // sums.
            const bool useAbove = rowDiffers[y] != 0;
            const bool useBelow = rowDiffers[y + 2] != 0;
            int runStart = -1;
            // x runs up to w inclusive so that a run reaching the right edge is closed at x == w.
            for (int x = 0; x <= w; ++x) {
                bool counted = false;
                if (x < w && here[x] != 0) {
                    int n = here[x - 1] + here[x + 1];
                    if (useAbove) {
                        n += above[x - 1] + above[x] + above[x + 1];
                    }
                    if (useBelow) {
                        n += below[x - 1] + below[x] + below[x + 1];
                    }
                    // For example, an isolated pair of adjacent differing pixels gives n = 1 for
                    // each pixel, so neither is counted.
                    counted = n >= 2;
                }
                if (counted && runStart < 0) {
                    runStart = x;
                } else if (!counted && runStart >= 0) {
                    runs.push_back(Run{y, runStart, x, -1});
                    runStart = -1;
                }
                // memchr finds the next differing pixel, and x is set one before it because ++x
                // then lands on it. When no differing pixel is left, x becomes w-1, so the next
                // step is x == w, which closes any open run.
                if (!counted && x < w) {
                    // Skip quickly over pixels that do not differ.
                    const void* next =
                        std::memchr(here + x + 1, 1, static_cast<std::size_t>(w - x - 1));
                    if (next == nullptr) {
                        x = w - 1;
                    } else {
                        x = static_cast<int>(static_cast<const uint8_t*>(next) - here) - 1;
                    }
                }
            }
        }
        // Join with the runs of the row above that touch, corners included.
        std::size_t p = previousBegin;
        // The runs of both rows are in x order, so p only moves forward across the row.
        for (std::size_t i = rowBegin; i < runs.size(); ++i) {
            Run& run = runs[i];
            if (previousEnd > previousBegin && runs[previousBegin].y == y - 1) {
                // x1 is one past the end, so a run above ending at x1 == run.x0 still touches this
                // run corner to corner and is not skipped; likewise x0 <= run.x1 below includes
                // the diagonal on the right.
                while (p < previousEnd && runs[p].x1 < run.x0) {
                    ++p;
                }
                for (std::size_t q = p; q < previousEnd && runs[q].x0 <= run.x1; ++q) {
                    // The first touching run lends its label, and each further one is joined to
                    // it, so a run that bridges two earlier shapes merges them.
                    if (run.label < 0) {
                        run.label = runs[q].label;
                    } else {
                        labels.join(run.label, runs[q].label);
                    }
                }
            }
            if (run.label < 0) {
                // A run that touches nothing above starts a new label.
                run.label = labels.add();
            }
        }
        previousBegin = rowBegin;
        previousEnd = runs.size();
    }

    std::vector<Region> regions;
    std::vector<int> slot(labels.size(), -1);
    // Each run becomes a one-row Region; runs that share a root fold into one rectangle whose
    // pixel count is the sum of their lengths.
    for (const Run& run : runs) {
        const int root = labels.root(run.label);
        const Region piece{run.x0, run.y, run.x1 - run.x0, 1, run.x1 - run.x0};
        if (slot[root] < 0) {
            slot[root] = static_cast<int>(regions.size());
            regions.push_back(piece);
        } else {
            regions[slot[root]] = joined(regions[slot[root]], piece);
        }
    }
    // Merging comes before the minArea filter, so small nearby pieces can add up to enough pixels
    // to be kept.
    if (options.mergeDistance > 0) {
        regions = mergeClose(std::move(regions), options.mergeDistance);
    }
    regions.erase(
        std::remove_if(regions.begin(), regions.end(),
                       [&options](const Region& r) { return r.pixels < options.minArea; }),
        regions.end());
    std::sort(regions.begin(), regions.end(),
              [](const Region& r, const Region& s) { return r.y != s.y ? r.y < s.y : r.x < s.x; });
    return regions;
}
