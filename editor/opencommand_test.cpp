// The Open command's dispatch and the save loop, with scripted answers in place of the
// alert boxes and a stand-in saver.
#include "editor/opencommand.h"

#include <gtest/gtest.h>

#include <ostream>

#include <deque>
#include <vector>

#include "editor/files.h"

namespace {

using kwsp::openkind;

// One row of the dispatch table: `path` is given to classify, `kind` and `propertykind` are the
// answer it must give. In rows of another kind than property the 0 is only a filler.
struct dispatchcase {
  const char* title;
  const char* path;
  openkind kind;
  int propertykind;
};

// Tests are listed by their title, not the bytes of their parameter.
void PrintTo(const dispatchcase& c, std::ostream* os) { *os << c.title; }

// Near misses pin down the rules. "/g/main.sfx.map" is a map because the extension is tested
// before the name. "Item.Dat" gives 1 but "ITEMS.DAT" gives 4, since the whole name is compared.
// In "/g.map/HERO" the dot belongs to the directory, so the file has no extension and falls
// through to picture.
const dispatchcase dispatches[] = {
    {"KspInAnyCase", "/g/tiles.kSp", openkind::ksp, 0},
    {"MapOpensTheViewer", "/g/TOWN.MAP", openkind::map, 0},
    {"MapEvenWhenNamedLikeMainSfx", "/g/main.sfx.map", openkind::map, 0},
    {"KolmacSource", "/g/events.KC", openkind::kolmac, 0},
    {"MainSfxIsKind0", "/g/MAIN.SFX", openkind::property, 0},
    {"ItemDatIsKind1", "/g/Item.Dat", openkind::property, 1},
    {"PartyDatIsKind2", "/g/pArTy.dAt", openkind::property, 2},
    {"EquipDatIsKind3", "/g/EQUIP.DAT", openkind::property, 3},
    {"ItemsDatIsKind4", "/g/ITEMS.DAT", openkind::property, 4},
    {"ItemIconIsAPicture", "/g/ItemIcon.DAT", openkind::picture, 0},
    {"MiscIconIsRefused", "/g/MISCICON.dat", openkind::miscicon, 0},
    {"SpriteSheet", "/g/HERO.CHR", openkind::picture, 0},
    {"UnknownExtensionGoesToThePictures", "/g/notes.txt", openkind::picture, 0},
    {"DirectoryDotsDoNotCount", "/g.map/HERO", openkind::picture, 0},
};

class Dispatch : public ::testing::TestWithParam<dispatchcase> {};

TEST_P(Dispatch, ByExtensionAndName) {
  const dispatchcase& c = GetParam();
  kwsp::opendecision d = kwsp::classify(c.path);
  EXPECT_EQ(d.kind, c.kind);
  // classify sets a property kind only for property files, so the number is compared for those
  // alone.
  if (c.kind == openkind::property) {
    EXPECT_EQ(d.propertykind, c.propertykind);
  }
}

// The title becomes part of the test's name, so titles must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Open, Dispatch, ::testing::ValuesIn(dispatches),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(Open, LoadFailureTexts) {
  EXPECT_EQ(kwsp::load_failure_text(ENOENT, true), "File wasn't found");
  EXPECT_EQ(kwsp::load_failure_text(EINVAL, true), "I don't recognize the file");
  EXPECT_EQ(kwsp::load_failure_text(ENOMEM, true), "The loader ran out of memory");
  EXPECT_EQ(kwsp::load_failure_text(kwsp::no_file_type, true), "I don't recognize the extension");
  EXPECT_EQ(kwsp::load_failure_text(EIO, true), "Unknown error");
  // A map cut short is told as such, not as a lack of memory; so is a picture too large.
  EXPECT_EQ(kwsp::load_failure_text(kwsp::file_damaged, false), "The file is damaged or cut short");
  EXPECT_EQ(kwsp::load_failure_text(kwsp::picture_too_large, true), "The picture is too large to load");
  EXPECT_EQ(kwsp::load_failure_text(kwsp::picture_more_colours, true), "It has more than 256 colours");
  // load_failure_text has no branch that names picture_damaged: this holds only while it is the
  // same number as file_damaged.
  EXPECT_EQ(kwsp::load_failure_text(kwsp::picture_damaged, true), "The file is damaged or cut short");
  EXPECT_EQ(kwsp::load_failure_text(kwsp::picture_unsupported, true), "It is stored in a form KWSP can't read");
  EXPECT_EQ(kwsp::load_failure_text(kwsp::picture_empty, true), "The file is empty");
  EXPECT_EQ(kwsp::load_failure_text(EACCES, true), "Permission denied");
  // EINVAL has a text of its own for pictures only; with `picture` false the same number falls
  // through to the last line.
  EXPECT_EQ(kwsp::load_failure_text(EINVAL, false), "Unknown error");
  EXPECT_EQ(kwsp::load_failure_text(ENOENT, false), "File wasn't found");
}

// A run of the save loop: the answers given in turn, the questions asked, the saver's
// results in turn, and the paths and permissions it was called with.
struct scripted {
  // One queue serves both kinds of alert, in the order the boxes appear. The "OK" box takes an
  // answer too, though save_loop ignores its value: {1, 1, 2} reads as Yes, OK, Cancel.
  std::deque<int> answers;
  std::deque<int> results;
  // What the file selector confirms, each time it is opened; empty stands for a cancelled
  // selector. The selector takes nothing from `answers`.
  std::string renamed_to;
  std::vector<std::string> asked;
  std::vector<std::string> saves;

  // The callbacks hold a pointer to this object, so the prompts must not outlive it. Button labels
  // and keys are not recorded, only the three lines of text.
  kwsp::prompts ui() {
    kwsp::prompts p;
    p.alert = [this](const std::string& a, const std::string& b, const std::string& c, const char*, const char*, int,
                     int) {
      asked.push_back(a + "|" + b + "|" + c);
      return next();
    };
    p.alert3 = [this](const std::string& a, const std::string& b, const std::string& c, const char*, const char*,
                      const char*, int, int, int) {
      asked.push_back(a + "|" + b + "|" + c);
      return next();
    };
    p.select_file = [this](const std::string& title, std::string& path, const std::string& ext) {
      asked.push_back(title + "|" + path + "|" + ext);
      if (renamed_to.empty()) return false;
      // `path` refers to save_loop's own copy, so the next save and the later questions use the
      // new name.
      path = renamed_to;
      return true;
    };
    return p;
  }
  int next() {
    // With the answers used up, 3 is Cancel for alert3 and "not 1" for alert, so save_loop ends
    // instead of asking on.
    int a = answers.empty() ? 3 : answers.front();
    if (!answers.empty()) answers.pop_front();
    return a;
  }
  void run(const std::string& path) {
    kwsp::save_loop(ui(), path, [this](const std::string& p) {
      // overwrite_ok is read at the moment of the call, as a real saver would see it; after the
      // loop it is already cleared.
      saves.push_back(p + (kwsp::overwrite_ok ? " overwrite" : " new"));
      // An exhausted queue means success, which ends the loop, so a row with too few results
      // cannot run forever.
      int r = results.empty() ? 0 : results.front();
      if (!results.empty()) results.pop_front();
      return r;
    });
  }
};

struct loopcase {
  const char* title;
  std::deque<int> answers;
  std::deque<int> results;
  // Copied to scripted::renamed_to: "" cancels the selector.
  const char* renamed_to;
  std::vector<std::string> asked;
  std::vector<std::string> saves;
};

// The expected questions in the form ui() records them, three lines joined by "|". They name the
// one path that the SaveLoop test starts from.
const std::string modified = "/g/HERO.CHR|has been modified|Save it?";
const std::string overwrite = "Ok to overwrite existing|/g/HERO.CHR|with modified file?";
const std::string notsaved = "/g/HERO.CHR|has not been saved|Save it under another name?";

// The longest row, AFailedOverwriteIsRenamedAndAskedAboutAfresh, goes: Yes, EEXIST, Overwrite,
// EFBIG, OK, Rename to OTHER.CHR, EEXIST, Cancel. Its third save must be "new": the leave to
// overwrite HERO.CHR must not pass to OTHER.CHR. Texts such as "File too large" come from
// strerror.
std::vector<loopcase> loops() {
  return {
      {"NoSavesNothing", {2}, {}, "", {modified}, {}},
      {"NewFileSavedOnce", {1}, {0}, "", {modified}, {"/g/HERO.CHR new"}},
      {"ExistingFileCancelled", {1, 3}, {EEXIST}, "", {modified, overwrite}, {"/g/HERO.CHR new"}},
      {"OverwriteSavesWithPermission",
       {1, 1},
       {EEXIST, 0},
       "",
       {modified, overwrite},
       {"/g/HERO.CHR new", "/g/HERO.CHR overwrite"}},
      {"OverwriteThenOutOfMemory",
       {1, 1, 1},
       {EEXIST, ENOMEM},
       "",
       {modified, overwrite, "Unable to save|/g/HERO.CHR|Save Process ran out of memory", notsaved},
       {"/g/HERO.CHR new", "/g/HERO.CHR overwrite"}},
      {"RenameSavesUnderTheNewName",
       {1, 2},
       {EEXIST, 0},
       "/g/NEW.CHR",
       {modified, overwrite, "Select new name for save|/g/HERO.CHR|CHR"},
       {"/g/HERO.CHR new", "/g/NEW.CHR new"}},
      {"RenameCancelled",
       {1, 2},
       {EEXIST},
       "",
       {modified, overwrite, "Select new name for save|/g/HERO.CHR|CHR"},
       {"/g/HERO.CHR new"}},
      // A refused save is told, then the edit may be given another name.
      {"DoesNotFit",
       {1, 1, 2},
       {EINVAL},
       "",
       {modified, "Couldn't save|/g/HERO.CHR|Bitmap doesn't fit requested type", notsaved},
       {"/g/HERO.CHR new"}},
      {"UnknownExtension",
       {1, 1, 2},
       {kwsp::no_file_type},
       "",
       {modified, "Unable to save|/g/HERO.CHR|I don't recognize the extension", notsaved},
       {"/g/HERO.CHR new"}},
      {"AFailedWriteIsTold",
       {1, 1, 2},
       {ENOSPC},
       "",
       {modified, "Unable to save|/g/HERO.CHR|No space left on device", notsaved},
       {"/g/HERO.CHR new"}},
      {"AFailedOverwriteIsRenamedAndAskedAboutAfresh",
       {1, 1, 1, 1, 3},
       {EEXIST, EFBIG, EEXIST},
       "/g/OTHER.CHR",
       {modified, overwrite, "Unable to save|/g/HERO.CHR|File too large", notsaved,
        "Select new name for save|/g/HERO.CHR|CHR", "Ok to overwrite existing|/g/OTHER.CHR|with modified file?"},
       {"/g/HERO.CHR new", "/g/HERO.CHR overwrite", "/g/OTHER.CHR new"}},
      {"ATypeWithoutAWriterIsRenamed",
       {1, 1, 1},
       {kwsp::no_writer, 0},
       "/g/HERO.CHR",
       {modified, "Unable to save|/g/HERO.CHR|KWSP can't write pictures of type CHR", notsaved,
        "Select new name for save|/g/HERO.CHR|CHR"},
       {"/g/HERO.CHR new", "/g/HERO.CHR new"}},
      {"RenameAfterAFailureCancelled",
       {1, 1, 1},
       {ENOSPC},
       "",
       {modified, "Unable to save|/g/HERO.CHR|No space left on device", notsaved,
        "Select new name for save|/g/HERO.CHR|CHR"},
       {"/g/HERO.CHR new"}},
  };
}

TEST(Open, SaveLoop) {
  for (const loopcase& c : loops()) {
    // The rows share one test, so the title is what tells which of them failed.
    SCOPED_TRACE(c.title);
    scripted s;
    s.answers = c.answers;
    s.results = c.results;
    s.renamed_to = c.renamed_to;
    // The flag is global and outlives a row. save_loop returns without touching it when the first
    // answer is No, so the check at the end of that row relies on this reset.
    kwsp::overwrite_ok = false;
    s.run("/g/HERO.CHR");
    // Whole lists are compared, so a question left out, added or asked out of turn fails the row.
    EXPECT_EQ(s.asked, c.asked);
    EXPECT_EQ(s.saves, c.saves);
    EXPECT_FALSE(kwsp::overwrite_ok);
  }
}

}  // namespace
