/*
 * Checks the records that decide whether a generated file can be kept, must be made again or
 * should be deleted. A GenState maps output paths to fingerprints and is saved as a stamp; a later
 * run loads it, asks UpToDate for each output and takes over leftovers with CarryStale.
 * RemoveOrphans then works across the whole stamp folder, comparing what the stamps record with
 * what the current manifests claim. Every test builds its own Tree on disk, because these answers
 * depend on which files exist.
 */
#include "tools/common/GenState.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using rrtools::GenState;

namespace {

// A throwaway folder with an output root and a place for stamps, deleted by the destructor even
// when an ASSERT ends the test early. The stamps folder is not created here, so Save has to make
// it.
struct Tree {
  Tree() {
    // mkdtemp writes the final name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char name[] = "/tmp/rr-genstate-XXXXXX";
    base = mkdtemp(name);
    root = base / "assets";
    stamps = base / "stamps";
    fs::create_directories(root / "Sprites");
  }
  ~Tree() { fs::remove_all(base); }
  // The parent folder must exist already; only Sprites does from the start.
  void Make(const std::string& relative) { std::ofstream(root / relative) << "x"; }
  fs::path base, root, stamps;
};

TEST(GenState, UpToDateNeedsTheSameFingerprintAndTheFile) {
  Tree t;
  t.Make("Sprites/a.png");
  GenState s;
  s.manifest = "/m/a.json";
  s.Record("Sprites/a.png", "f1");
  s.Record("Sprites/gone.png", "f2");
  ASSERT_TRUE(s.Save(t.stamps / "a.stamp"));

  GenState back = GenState::Load(t.stamps / "a.stamp");
  EXPECT_EQ(back.manifest, "/m/a.json");
  EXPECT_TRUE(back.UpToDate("Sprites/a.png", "f1", t.root));
  // The file exists here but its fingerprint differs; the next check has a matching fingerprint
  // but no file. Either is enough to force a new run.
  EXPECT_FALSE(back.UpToDate("Sprites/a.png", "changed", t.root));
  EXPECT_FALSE(back.UpToDate("Sprites/gone.png", "f2", t.root)) << "deleted by hand: must be redone";
  EXPECT_FALSE(back.UpToDate("Sprites/new.png", "f3", t.root));
}

TEST(GenState, RemembersDroppedOutputsUntilTheyAreGone) {
  // The check pass deletes what no manifest makes; it must still find a dropped entry's file in
  // the stamp after the manifest's own step has rewritten it.
  Tree t;
  t.Make("Sprites/dropped.png");
  GenState previous;
  previous.Record("Sprites/kept.png", "1");
  previous.Record("Sprites/dropped.png", "1");
  previous.Record("Sprites/deleted.png", "1");
  GenState next;
  next.Record("Sprites/kept.png", "2");
  // Must come after the new outputs are recorded: kept.png is in both states and has to stay at
  // "2", not fall back to the old "1".
  next.CarryStale(previous, t.root);
  EXPECT_EQ(next.outputs.at("Sprites/kept.png"), "2");
  ASSERT_TRUE(next.outputs.count("Sprites/dropped.png"));
  EXPECT_FALSE(next.UpToDate("Sprites/dropped.png", "1", t.root))
      << "an entry put back must be made again, not taken from the stale record";
  EXPECT_FALSE(next.outputs.count("Sprites/deleted.png")) << "a file already gone is forgotten";
}

TEST(GenState, CorruptStampMeansRegenerateEverything) {
  Tree t;
  fs::create_directories(t.stamps);
  std::ofstream(t.stamps / "bad.stamp") << "{ not json";
  // An unreadable stamp loads as an empty state instead of throwing, and with no record UpToDate
  // is false for each output.
  GenState s = GenState::Load(t.stamps / "bad.stamp");
  EXPECT_TRUE(s.outputs.empty());
}

TEST(RemoveOrphans, DeletesOnlyWhatNoManifestClaims) {
  Tree t;
  for (auto f : {"Sprites/kept.png", "Sprites/moved.png", "Sprites/dropped.png", "Sprites/old.png"}) {
    t.Make(f);
  }
  GenState live;
  live.manifest = "/m/live.json";
  live.Record("Sprites/kept.png", "1");
  live.Record("Sprites/moved.png", "1");    // now made by another manifest
  live.Record("Sprites/dropped.png", "1");  // entry deleted
  live.Record("../outside.png", "1");       // a tampered stamp must not reach out of the root
  ASSERT_TRUE(live.Save(t.stamps / "live.stamp"));
  GenState vanished;
  vanished.manifest = "/m/vanished.json";
  vanished.Record("Sprites/old.png", "1");
  ASSERT_TRUE(vanished.Save(t.stamps / "vanished.stamp"));
  std::ofstream(t.base / "outside.png") << "keep";

  // The third argument lists the paths still claimed, the fourth the manifests that still exist.
  // moved.png survives because it is claimed, though live.json, which recorded it, is no longer
  // its maker.
  size_t removed = rrtools::RemoveOrphans(t.stamps, t.root, {"Sprites/kept.png", "Sprites/moved.png"},
                                          {"/m/live.json", "/m/other.json"});
  // Counts dropped.png and old.png; the deleted vanished.stamp is not included.
  EXPECT_EQ(removed, 2u);
  EXPECT_TRUE(fs::exists(t.root / "Sprites/kept.png"));
  EXPECT_TRUE(fs::exists(t.root / "Sprites/moved.png"));
  EXPECT_FALSE(fs::exists(t.root / "Sprites/dropped.png"));
  EXPECT_FALSE(fs::exists(t.root / "Sprites/old.png"));
  EXPECT_TRUE(fs::exists(t.base / "outside.png"));
  EXPECT_TRUE(fs::exists(t.stamps / "live.stamp")) << "a live manifest's stamp belongs to its own step";
  EXPECT_FALSE(fs::exists(t.stamps / "vanished.stamp"));
}

}  // namespace
