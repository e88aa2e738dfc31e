// Putting the freshly built sample game into the game directory that users play and edit:
// a file changed there since the build last wrote it is kept, not overwritten.
#pragma once

#include <string>
#include <vector>

namespace sample {

struct installed {
  std::vector<std::string> written;  // names written (new, or replacing the build's own)
  std::vector<std::string> kept;     // names kept because they were changed in the game
};

// Copies every file of `fresh` into `game`. `record` lists what the build last wrote
// there, one line "HASH NAME" a file (HASH: 16 hex digits of the contents' FNV-1a hash).
// A file of `game` whose contents are no longer those recorded, or which the record does
// not name, was changed (or made) by someone else and is kept; a file that is missing or
// still as recorded gets the fresh contents. Without a record (the first install) every
// file is written. The record is then written again; a kept file keeps its old line, so
// it stays kept until it is deleted. Throws std::runtime_error naming the file and the
// reason when a file cannot be read or written.
installed installgame(const std::string& fresh, const std::string& game, const std::string& record);

// The lines that tell the user about the kept files: which, and how to get the sample's.
std::string keptnotice(const installed& result, const std::string& game);

}  // namespace sample
